#pragma once

#include <cstddef>

// What a room may hold, for the game's loader and for the room tool alike, so that the tool
// never accepts a room the game would refuse. The game's nine rooms need at most 17 KB of
// file, 16 entities, 377 tiles, 7 phrases for one talker and 12 characters of name; each
// limit leaves a wide margin above that, and together they keep a room loading in a few
// milliseconds and playing at full speed. A room over any of them is refused like a broken
// file.
constexpr std::size_t kMaxRoomFileBytes = std::size_t(4) << 20;
constexpr std::size_t kMaxRoomEntities = 1024; // elements under "Entities"
constexpr std::size_t kMaxRoomTiles = 65536;   // elements under "Tiles": 256 x 256 cells
constexpr std::size_t kMaxTalkerPhrases = 64;  // phrases one talker says
constexpr std::size_t kMaxRoomNameLength = 64; // characters
