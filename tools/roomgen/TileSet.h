#pragma once

// The room format names a tile by its cell in the 10 x 5 tileset picture; the game
// turns that cell back into a tile id. Room sources speak in ids, so the tool needs
// both directions.
namespace TileSet {

constexpr int columns = 10;
constexpr int rows = 5;

// Tile id of the tileset cell (tx, ty); 0 for cells that carry no tile and for
// coordinates outside the tileset.
int idForCell(int tx, int ty);

// The first tileset cell (row by row) that gives this id. False for ids no cell gives
// (11, 12, 14 and anything outside 0..43); id 0 is "no tile" and also has no cell.
bool cellForId(int id, int& tx, int& ty);

// Ids that a room may use in its map: 0 (empty) and every id some cell gives.
bool isKnownId(int id);

// Whether the player can stand on the tile in some state of the game: always (0, 31,
// 37, 38), with the boat (27, water) or with the key (32, the locked gate).
bool canEverWalk(int id);

// Passability in a given state, the rule the player follows.
bool isWalkable(int id, bool hasBoat, bool hasKey);

} // namespace TileSet
