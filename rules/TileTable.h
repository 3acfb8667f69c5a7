#pragma once

#include <cstdint>

// Tile ids run from 0 ("no tile") to kTileIdCount - 1.
constexpr int kTileIdCount = 44;

constexpr std::int32_t kWaterTile = 27;
constexpr std::int32_t kGateTile = 32;
// The hatch: the floor picture of a way down or up (a hole, a ladder, a trapdoor).
constexpr std::int32_t kHatchTile = 37;
// A wall the game draws as nothing: it keeps Tarvik inside a room's open edges.
constexpr std::int32_t kInvisibleWallTile = 10;

// The tile id of tileset cell (tx, ty) of the 10 x 5 room tileset; 0 for cells the
// tileset leaves empty and for anything outside it.
std::int32_t tileIdForCell(std::int32_t tx, std::int32_t ty);

// The first tileset cell (row by row) that gives this id. False for ids no cell gives;
// id 0 is "no tile" and has no cell either.
bool cellForTileId(std::int32_t id, std::int32_t& tx, std::int32_t& ty);

// Ids that a room may use in its map: 0 (empty) and every id some cell gives.
bool isKnownTileId(std::int32_t id);

// Whether the player may step onto a tile with this id (-1: outside the room), holding
// the boat and the key or not: water needs the boat, the gate the key.
bool isWalkable(std::int32_t tileId, bool hasBoat, bool hasKey);

// Whether the player can stand on the tile in some state of the game: the boat and the
// key only ever open more ground, so that is the rule with both.
bool canEverWalk(std::int32_t tileId);

// What a tile shows, in a word or two, for the room editor's palette; empty for ids no
// room may use.
const char* tileName(std::int32_t id);
