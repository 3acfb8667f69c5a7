#pragma once

#include "RoomSource.h"

#include <string>
#include <vector>

// Changes to a room's source text that touch only the lines they must: the characters of
// the map rows painted, the statement and "say" lines of the entity edited, one "tile"
// line when a tile has no map character yet. Comments, blank lines, spacing and order
// stay as the author wrote them, so a room that is opened and saved unchanged keeps its
// bytes, and a change shows in a diff as just that change.
//
// Each edit takes the source text and the room parsed from it, and succeeds only when
// the changed text still parses; otherwise text is left alone and error says why, as
// the room tool would ("file:line: message").
namespace RoomSourceEdit {

// Sets every cell of the rectangle from (col0, row0) to (col1, row1), both included, to
// the tile id; cells outside the map are left out.
bool paint(std::string& text, const RoomSource& room, int col0, int row0, int col1, int row1,
           int tileId, std::string& error);

// Replaces entity `index` (in source order) with `entity`, or adds it at the end of the
// source when index is -1. A talker's phrases replace its "say" lines one for one.
bool setEntity(std::string& text, const RoomSource& room, int index, const RoomEntity& entity,
               std::string& error);

// Removes entity `index` with its "say" lines.
bool removeEntity(std::string& text, const RoomSource& room, int index, std::string& error);

// The source line that states an entity, as the room tool reads it back.
std::string statement(const RoomEntity& entity);

// The source of a new room: a floor of width x height cells walled with the invisible
// wall, and a door in the middle of its west edge leading to door `destDoor` of room
// `destRoom`, with the player's start beside it.
std::string newRoom(const std::string& name, const std::string& song, int width, int height,
                    const std::string& destRoom, const std::string& destDoor);

// The same with its door in the middle of the side named ("west", "east", "north" or
// "south"), the door named after the side and the player's start in front of it; empty
// for another word. The west side's is newRoom's.
std::string newRoomOnSide(const std::string& name, const std::string& song, int width, int height,
                          const std::string& side, const std::string& destRoom,
                          const std::string& destDoor);

// The cell of the door newRoomOnSide puts on that side.
void sideDoorCell(const std::string& side, int width, int height, int& col, int& row);

// Edits of a whole room. Each rewrites only the lines it must, as the edits above do.

// Where a door leads before the author chooses: a room no source may be named, so the
// world checker reports the door until it is joined.
inline constexpr const char* kNowhere = "nowhere";

// Adds cells on each side (a negative count removes them): the new cells get the tile
// id, and every entity moves with its cell. An entity that would fall outside is named in
// `outside` (its statement) and the edit refused, unless dropOutside, which removes it.
bool resize(std::string& text, const RoomSource& room, int left, int top, int right, int bottom,
            int tileId, bool dropOutside, std::vector<std::string>& outside, std::string& error);

// The room under another name: its "room" line changed, and its doors' "->" words too
// when a door leads back into the room itself.
bool rename(std::string& text, const RoomSource& room, const std::string& name, std::string& error);

// Every door that leads to door `fromDoor` of room `fromRoom` (any of its doors when
// fromDoor is empty) leads to `toRoom` instead, to `toDoor` or, when that is empty, to
// the door of the same name. An empty fromRoom stands for every door.
bool retarget(std::string& text, const RoomSource& room, const std::string& fromRoom,
              const std::string& fromDoor, const std::string& toRoom, const std::string& toDoor,
              std::string& error);

// Removes every door that leads to room `toRoom`.
bool removeDoorsTo(std::string& text, const RoomSource& room, const std::string& toRoom,
                   std::string& error);

bool setSong(std::string& text, const RoomSource& room, const std::string& song,
             std::string& error);

// Entity `index` with its "say" lines swapped with the one before it (delta -1) or after
// it (delta 1) in source order.
bool reorder(std::string& text, const RoomSource& room, int index, int delta, std::string& error);

} // namespace RoomSourceEdit
