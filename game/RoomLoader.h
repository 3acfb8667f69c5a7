#pragma once

#include <cstdint>

// The tile id of tileset cell (tx, ty) of the 10 x 5 room tileset; 0 for cells the
// tileset leaves empty and for anything outside it.
std::int32_t tileIdForCell(std::int32_t tx, std::int32_t ty);

// How deep a room file may nest its elements. The parser recurses once per level, so a
// deeper file is refused before parsing rather than risk the stack.
constexpr int kMaxRoomNesting = 64;

// The deepest element nesting of an XML text, found by a scan that reads markup the way
// the parser does; where the parser would stop with an error, so does the scan.
int xmlNestingDepth(const char* text);

// True for a room name that may be opened: not empty, no path separators, no "..".
bool isSafeRoomName(const char* name);

// Whether a talker "type" names one of the game's characters (exact spelling); any
// other type still loads, as an invisible talker with the plain voice.
bool isKnownTalkerType(const char* type);
