#pragma once

#include "XmlNesting.h"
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

// What a room may hold. The game's nine rooms need at most 17 KB of file, 16 entities,
// 377 tiles, 7 phrases for one talker and 12 characters of name; each limit leaves a
// wide margin above that, and together they keep a room loading in a few milliseconds
// and playing at full speed. A room over any of them is refused like a broken file.
constexpr std::size_t kMaxRoomFileBytes = std::size_t(4) << 20;
constexpr std::size_t kMaxRoomEntities = 1024; // elements under "Entities"
constexpr std::size_t kMaxRoomTiles = 65536;   // elements under "Tiles": 256 x 256 cells
constexpr std::size_t kMaxTalkerPhrases = 64;  // phrases one talker says
constexpr std::size_t kMaxRoomNameLength = 64; // characters

// How deep a room file may nest its elements. The parser recurses once per level, so a
// deeper file is refused before parsing rather than risk the stack.
constexpr int kMaxRoomNesting = 64;

// True for a room name that may be opened: not empty, not longer than
// kMaxRoomNameLength, no path separators, no "..".
bool isSafeRoomName(const char* name);
