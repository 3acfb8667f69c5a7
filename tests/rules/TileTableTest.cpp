// The tile table: which id each tileset cell gives, the cells the room tool names tiles
// by (read back as the same id), and where things may ever stand.
#include "rules/TileTable.h"

#include <gtest/gtest.h>

#include <set>

namespace {

struct CellCase {
    std::int32_t tx, ty, id;
};

TEST(TileIdForCell, MapsTilesetCellsAndGivesZeroOutside) {
    // The table is many to one: cells (0, 3) and (2, 3) both give 10. An id of 0 comes from cells
    // inside the 10 by 5 grid, such as (1, 3) and (9, 4), as well as from cells outside it, so 0
    // alone does not tell the two apart.
    const CellCase cases[] = {
        {4, 1, 27},         {1, 3, 0},  {12, 0, 0}, {0, 3, 10}, {2, 3, 10},
        {9, 0, 32},         {0, 0, 2},  {6, 0, 1},  {8, 0, 31}, {7, 2, 37},
        {8, 2, 38},         {0, 4, 13}, {2, 4, 15}, {9, 3, 43}, {9, 4, 0},
        {-1, 0, 0},         {0, -1, 0}, {0, 5, 0},  {10, 0, 0}, {-2147483647 - 1, 0, 0},
        {2147483647, 4, 0},
    };
    for (const CellCase& c : cases)
        EXPECT_EQ(tileIdForCell(c.tx, c.ty), c.id) << "tx " << c.tx << " ty " << c.ty;
}

TEST(TileIdForCell, EveryIdButElevenTwelveAndFourteenIsReachable) {
    std::set<std::int32_t> ids;
    for (int ty = 0; ty < 5; ++ty)
        for (int tx = 0; tx < 10; ++tx)
            ids.insert(tileIdForCell(tx, ty));
    for (std::int32_t id = 0; id <= 43; ++id) {
        const bool expected = id != 11 && id != 12 && id != 14;
        EXPECT_EQ(ids.count(id) == 1, expected) << "id " << id;
    }
    // Ids 0 to 43 are 44 numbers, and less the three unreachable ones that makes 41. The size
    // check also catches an id outside that range, which the loop above does not look for.
    EXPECT_EQ(ids.size(), 41u);
}

TEST(TileTable, GroundThatSomeStateOpensCanEverBeWalked) {
    EXPECT_TRUE(canEverWalk(kWaterTile));
    EXPECT_TRUE(canEverWalk(kGateTile));
    EXPECT_TRUE(canEverWalk(0));
    EXPECT_FALSE(canEverWalk(1));
    EXPECT_FALSE(canEverWalk(-1));
    // Each kind of ground has its own opener: the key does not open water, nor the boat the gate.
    EXPECT_FALSE(isWalkable(kWaterTile, false, true));
    EXPECT_FALSE(isWalkable(kGateTile, true, false));
}

TEST(TileTable, EveryIdWithACellRoundTripsThroughTheLoader) {
    int known = 0;
    for (std::int32_t id = 1; id <= 50; ++id) {
        std::int32_t tx = -1;
        std::int32_t ty = -1;
        if (!cellForTileId(id, tx, ty)) {
            EXPECT_FALSE(isKnownTileId(id)) << id;
            continue;
        }
        ++known;
        EXPECT_TRUE(isKnownTileId(id)) << id;
        EXPECT_EQ(tileIdForCell(tx, ty), id) << id;
    }
    // One less than the 41 ids the grid gives, because the loop starts at 1 and leaves out id 0.
    EXPECT_EQ(known, 40);
    EXPECT_TRUE(isKnownTileId(0));
    EXPECT_FALSE(isKnownTileId(-1));
}

} // namespace
