#include "TileSet.h"

namespace TileSet {

namespace {

const int table[rows][columns] = {
    {2, 3, 4, 17, 18, 19, 1, 26, 31, 32},  {5, 28, 6, 20, 27, 21, 29, 34, 33, 35},
    {7, 8, 9, 22, 23, 24, 30, 37, 38, 36}, {10, 0, 10, 25, 16, 39, 40, 41, 42, 43},
    {13, 0, 15, 0, 0, 0, 0, 0, 0, 0},
};

} // namespace

int idForCell(int tx, int ty) {
    if (tx < 0 || tx >= columns || ty < 0 || ty >= rows)
        return 0;
    return table[ty][tx];
}

bool cellForId(int id, int& tx, int& ty) {
    if (id <= 0)
        return false;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            if (table[y][x] == id) {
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

bool canEverWalk(int id) {
    return isWalkable(id, true, true);
}

bool isWalkable(int id, bool hasBoat, bool hasKey) {
    switch (id) {
    case 0:
    case 31:
    case 37:
    case 38:
        return true;
    case 27:
        return hasBoat;
    case 32:
        return hasKey;
    default:
        return false;
    }
}

} // namespace TileSet
