// The tool asks the game's walk rule about states the game is not in, so it must hand
// the game's progress back untouched; and it names tiles only by cells the loader reads
// back as the same id.

#include "TileSet.h"

#include "game/GameState.h"
#include "game/RoomLoader.h"

#include <gtest/gtest.h>

namespace {

TEST(RoomTileSet, AskingTheWalkRuleLeavesTheProgressAlone) {
    for (const bool boat : {false, true}) {
        for (const bool key : {false, true}) {
            hasBoat = boat;
            hasKey = key;
            EXPECT_TRUE(TileSet::canEverWalk(27));
            EXPECT_TRUE(TileSet::canEverWalk(32));
            EXPECT_FALSE(TileSet::isWalkable(27, false, true));
            EXPECT_FALSE(TileSet::isWalkable(32, true, false));
            EXPECT_EQ(hasBoat, boat);
            EXPECT_EQ(hasKey, key);
        }
    }
    hasBoat = false;
    hasKey = false;
}

TEST(RoomTileSet, EveryIdWithACellRoundTripsThroughTheLoader) {
    int known = 0;
    for (int id = 1; id <= 50; ++id) {
        int tx = -1;
        int ty = -1;
        if (!TileSet::cellForId(id, tx, ty)) {
            EXPECT_FALSE(TileSet::isKnownId(id)) << id;
            continue;
        }
        ++known;
        EXPECT_TRUE(TileSet::isKnownId(id)) << id;
        EXPECT_EQ(tileIdForCell(tx, ty), id) << id;
    }
    EXPECT_EQ(known, 40);
    EXPECT_TRUE(TileSet::isKnownId(0));
    EXPECT_FALSE(TileSet::isKnownId(-1));
}

} // namespace
