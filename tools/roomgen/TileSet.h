#pragma once

// Room sources speak in tile ids; the room file names a tile by its cell in the
// tileset picture. The game's loader owns the cell -> id table and the player owns the
// walk rule; this is the tool's view of both.
namespace TileSet {

// The first tileset cell (row by row) that the game's loader turns into this id. False
// for ids no cell gives; id 0 is "no tile" and has no cell either.
bool cellForId(int id, int& tx, int& ty);

// Ids that a room may use in its map: 0 (empty) and every id some cell gives.
bool isKnownId(int id);

// The player's walk rule with the given progress, leaving the game's own progress
// flags as they were.
bool isWalkable(int id, bool boat, bool key);

// Whether the player can stand on the tile in some state of the game: the boat and the
// key only ever open more ground, so that is the rule with both.
bool canEverWalk(int id);

} // namespace TileSet
