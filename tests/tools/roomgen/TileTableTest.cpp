// The room tool names tiles only by cells the loader reads back as the same id, and
// judges where things may stand by the walk rule with the boat and the key in hand.

#include "rules/TileTable.h"

#include <gtest/gtest.h>

namespace {

TEST(RoomTileTable, GroundThatSomeStateOpensCanEverBeWalked) {
    EXPECT_TRUE(canEverWalk(kWaterTile));
    EXPECT_TRUE(canEverWalk(kGateTile));
    EXPECT_TRUE(canEverWalk(0));
    EXPECT_FALSE(canEverWalk(1));
    EXPECT_FALSE(canEverWalk(-1));
    EXPECT_FALSE(isWalkable(kWaterTile, false, true));
    EXPECT_FALSE(isWalkable(kGateTile, true, false));
}

TEST(RoomTileTable, EveryIdWithACellRoundTripsThroughTheLoader) {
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
    EXPECT_EQ(known, 40);
    EXPECT_TRUE(isKnownTileId(0));
    EXPECT_FALSE(isKnownTileId(-1));
}

} // namespace
