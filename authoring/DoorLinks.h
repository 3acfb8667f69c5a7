#pragma once

#include "RoomSource.h"

#include <string>
#include <vector>

// Checks the doors between a set of rooms: every door leads to a room of the set and
// to a door that exists there, and that door leads straight back, so stepping back
// onto it returns the way the player came. One "file:line: message" per problem.
std::vector<std::string> checkDoorLinks(const std::vector<RoomSource>& rooms);
