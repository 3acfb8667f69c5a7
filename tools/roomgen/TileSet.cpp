/*
 * Finds the tileset cell of an id by trying the loader's table cell by cell, and answers walk
 * questions by running the game's own rule under borrowed progress flags.
 */
#include "TileSet.h"

#include "game/GameState.h"
#include "game/RoomLoader.h"
#include "game/obj_tarvik.h"

namespace TileSet {

namespace {

// The size of the tileset picture in cells.
constexpr int columns = 10;
constexpr int rows = 5;

} // namespace

bool cellForId(int id, int& tx, int& ty) {
    if (id <= 0)
        return false;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            if (tileIdForCell(x, y) == id) {
                tx = x;
                ty = y;
                return true;
            }
        }
    }
    return false;
}

bool isKnownId(int id) {
    int tx = 0;
    int ty = 0;
    return id == 0 || cellForId(id, tx, ty);
}

bool isWalkable(int id, bool boat, bool key) {
    const bool savedBoat = hasBoat;
    const bool savedKey = hasKey;
    hasBoat = boat;
    hasKey = key;
    // The rule takes its progress from the game's globals, hence the swap around this call;
    // without the :: the name would mean the three-argument function here.
    const bool walkable = ::isWalkable(id);
    hasBoat = savedBoat;
    hasKey = savedKey;
    return walkable;
}

bool canEverWalk(int id) {
    return isWalkable(id, true, true);
}

} // namespace TileSet
