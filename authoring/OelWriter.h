#pragma once

#include "RoomSource.h"

#include <string>

// The room as the game reads it: a "level" element sized in pixels, its entities at
// pixel positions, and one tile element per non-empty cell naming a tileset cell.
std::string writeOel(const RoomSource& room);

// Text made safe for a double-quoted XML attribute.
std::string xmlEscape(const std::string& text);
