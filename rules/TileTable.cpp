/*
 * Converts between cells of the room tileset and tile ids, and says what an id means in play. One
 * constant table, indexed row first, serves both directions: tileIdForCell reads it and
 * cellForTileId searches it. The walking rules and the names are keyed by id and not by cell, so
 * renumbering an id in the table means changing them as well.
 */
#include "TileTable.h"

namespace {

constexpr std::int32_t kColumns = 10;
constexpr std::int32_t kRows = 5;

// Ids 11, 12 and 14 stand in no cell, and tileName has empty names for the same three. Id 10
// stands in two cells, (0, 3) and (2, 3).
const std::int32_t kTileset[kRows][kColumns] = {
    {2, 3, 4, 17, 18, 19, 1, 26, 31, 32},  {5, 28, 6, 20, 27, 21, 29, 34, 33, 35},
    {7, 8, 9, 22, 23, 24, 30, 37, 38, 36}, {10, 0, 10, 25, 16, 39, 40, 41, 42, 43},
    {13, 0, 15, 0, 0, 0, 0, 0, 0, 0},
};

} // namespace

std::int32_t tileIdForCell(std::int32_t tx, std::int32_t ty) {
    if (tx < 0 || tx >= kColumns || ty < 0 || ty >= kRows)
        return 0;
    return kTileset[ty][tx];
}

bool cellForTileId(std::int32_t id, std::int32_t& tx, std::int32_t& ty) {
    if (id <= 0)
        return false;
    for (std::int32_t y = 0; y < kRows; ++y) {
        for (std::int32_t x = 0; x < kColumns; ++x) {
            // For id 10 the search stops at (0, 3). When nothing matches, tx and ty keep the
            // caller's values.
            if (kTileset[y][x] == id) {
                tx = x;
                ty = y;
                return true;
            }
        }
    }
    return false;
}

bool isKnownTileId(std::int32_t id) {
    std::int32_t tx = 0;
    std::int32_t ty = 0;
    return id == 0 || cellForTileId(id, tx, ty);
}

bool isWalkable(std::int32_t tileId, bool hasBoat, bool hasKey) {
    switch (tileId) {
    case 0:
    case 31:
    case 37:
    case 38:
        return true;
    case kWaterTile:
        return hasBoat;
    case kGateTile:
        return hasKey;
    default:
        return false;
    }
}

bool canEverWalk(std::int32_t tileId) {
    return isWalkable(tileId, true, true);
}

const char* tileName(std::int32_t id) {
    // The position in the list is the id, so the empty entries must stay to keep later names in
    // place.
    static const char* const kNames[kTileIdCount] = {
        "floor",
        "brick wall",
        "round tree",
        "pine",
        "bush",
        "rock",
        "palm",
        "cliff",
        "cliff edge",
        "shore",
        "invisible wall",
        "",
        "",
        "altar stone",
        "",
        "stone pillar",
        "house wall",
        "roof left",
        "roof middle",
        "roof right",
        "window",
        "house door",
        "fence",
        "well",
        "signpost",
        "barrel",
        "cave wall",
        "water",
        "stalagmite",
        "rough wall",
        "crystal",
        "grass",
        "locked gate",
        "tombstone",
        "cross",
        "dead tree",
        "iron fence",
        "hatch",
        "planks",
        "panel",
        "screen",
        "stars",
        "swirl",
        "block",
    };
    return id >= 0 && id < kTileIdCount ? kNames[id] : "";
}
