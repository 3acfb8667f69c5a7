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

} // namespace RoomSourceEdit
