#pragma once

#include "RoomSource.h"
#include "WorldMap.h"

#include <vector>

// Room sources as the world checks see them: what the game's loader will make of the
// room files the tool writes, talkers all in the way (as ghosts are at night).
MapRoom mapOf(const RoomSource& room);
WorldMap mapOf(const std::vector<RoomSource>& rooms);
