#pragma once

#include "XmlNesting.h"
#include "rules/RoomLimits.h"
#include "rules/TalkerTypes.h"
#include "rules/TileTable.h"

#include <cstddef>
#include <cstdint>

class scTarvikRoom;

// Reads "res/<room name>.oel" into the room: its size and song, its talkers, doors and
// items not yet taken in document order, then the player (on the entry door, if one
// matches), then the tiles. A file that cannot be read, parsed or is over a limit shows
// the player "Failed to load room:" and leaves the room empty; false then.
bool loadRoomFile(scTarvikRoom& room);

// What a room may hold: rules/RoomLimits.h, shared with the room tool.

// How deep a room file may nest its elements. The parser recurses once per level, so a
// deeper file is refused before parsing rather than risk the stack.
constexpr int kMaxRoomNesting = 64;

// True for a room name that may be opened: not empty, not longer than
// kMaxRoomNameLength, no path separators, no "..".
bool isSafeRoomName(const char* name);
