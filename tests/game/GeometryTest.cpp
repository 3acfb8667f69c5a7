// Cells and passability in the game: the grid every move and door reads, and the walk
// rule asked with the game's own flags.
#include "TorvaFramework/Program.h"
#include "game/GameState.h"
#include "game/obj_tarvik.h"
#include "game/scTarvikRoom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

struct TileAtCase {
    std::int32_t x, y;
    std::int32_t expected;
};

// A 3 x 2 room whose cells hold 10 * row + column + 1, so every answer names its cell.
TEST(TileAt, FindsTheCellOfAPixelAndMinusOneOutside) {
    scTarvikRoom room(getProgram(), "test_cells", "");
    room.widthTiles = 3;
    room.heightTiles = 2;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            room.tile(r, c) = 10 * r + c + 1;

    const TileAtCase cases[] = {
        {0, 0, 1},   {31, 31, 1},  {32, 0, 2},   {95, 63, 13}, {64, 32, 13}, {-1, 0, -1},
        {0, -1, -1}, {-31, 5, -1}, {5, -31, -1}, {96, 0, -1},  {0, 64, -1},  {-32, -32, -1},
    };
    for (const TileAtCase& c : cases)
        EXPECT_EQ(tileAt(room, c.x, c.y), c.expected) << "pixel (" << c.x << ", " << c.y << ")";
}

// A room takes over the grid of the room before it; none of the old cells may show.
TEST(TileAt, ANewRoomStartsWithAnEmptyGridEvenAfterAnotherRoom) {
    const std::size_t cells =
        static_cast<std::size_t>(scTarvikRoom::kGridSize) * scTarvikRoom::kGridSize;
    auto isEmpty = [cells](const scTarvikRoom& room) {
        return room.tiles.size() == cells && std::count(room.tiles.begin(), room.tiles.end(), 0) ==
                                                 static_cast<std::ptrdiff_t>(cells);
    };
    auto previous = std::make_unique<scTarvikRoom>(getProgram(), "test_cells", "");
    for (int round = 0; round < 3; ++round) {
        previous->tile(0, 0) = 5;
        previous->tile(scTarvikRoom::kGridSize - 1, scTarvikRoom::kGridSize - 1) = 9;
        // The next room is made while the old one still runs, as at a door.
        auto next = std::make_unique<scTarvikRoom>(getProgram(), "test_next", "");
        EXPECT_NE(next->tiles.data(), previous->tiles.data());
        EXPECT_TRUE(isEmpty(*next)) << "round " << round << ", old room still there";
        previous = std::move(next);
        previous->tile(3, 4) = 7;
        previous = std::make_unique<scTarvikRoom>(getProgram(), "test_after", "");
        EXPECT_TRUE(isEmpty(*previous)) << "round " << round << ", old room gone";
    }
}

TEST(TileAt, ARoomWithoutCellsHasNoTiles) {
    scTarvikRoom room(getProgram(), "test_cells", "");
    room.widthTiles = -1; // a "width" of -40 pixels
    room.heightTiles = 5;
    room.tile(0, 0) = 7;
    EXPECT_EQ(tileAt(room, 0, 0), -1);
    room.widthTiles = 0;
    EXPECT_EQ(tileAt(room, 0, 0), -1);
}

TEST(TileAt, TheLastCellOfAFullSizeRoomIsInside) {
    scTarvikRoom room(getProgram(), "test_cells", "");
    room.widthTiles = scTarvikRoom::kGridSize;
    room.heightTiles = scTarvikRoom::kGridSize;
    room.tile(1023, 1023) = 38;
    EXPECT_EQ(tileAt(room, 1023 * 32 + 31, 1023 * 32 + 31), 38);
    EXPECT_EQ(tileAt(room, 1024 * 32, 0), -1);
}

// The game's rule is the rules core's, asked with the flags the game holds.
TEST(IsWalkable, TheGameAsksTheWalkRuleWithItsOwnBoatAndKey) {
    for (std::int32_t tile = -1; tile <= kTileIdCount; ++tile) {
        for (const bool boat : {false, true}) {
            for (const bool key : {false, true}) {
                hasBoat = boat;
                hasKey = key;
                EXPECT_EQ(isWalkable(tile), isWalkable(tile, boat, key))
                    << "tile " << tile << " boat " << boat << " key " << key;
            }
        }
    }
    hasBoat = hasKey = false;
}

TEST(GetProgram, AlwaysTheSameProgramAndNotBegun) {
    Torva::Program* first = getProgram();
    EXPECT_EQ(first, getProgram());
    EXPECT_EQ(first->renderer, nullptr);
    EXPECT_EQ(first->currentScene, nullptr);
    EXPECT_EQ(first->frameRate, 30u);
}

TEST(GoToRoom, ALaterRequestReplacesTheEarlierOneWhichIsDestroyed) {
    struct Watch : scTarvikRoom {
        using scTarvikRoom::scTarvikRoom;
        ~Watch() override { *gone = true; }
        bool* gone = nullptr;
    };
    goToRoom("test_first", "a");
    auto* first = dynamic_cast<scTarvikRoom*>(getProgram()->pendingScene.get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "test_first");
    EXPECT_EQ(first->entryDoor, "a");

    // Replace the request with one that reports its destruction, then request again.
    bool gone = false;
    auto watched = std::make_unique<Watch>(getProgram(), "test_watched", "");
    watched->gone = &gone;
    getProgram()->pendingScene = std::move(watched);
    goToRoom("test_second", "");
    EXPECT_TRUE(gone);
    auto* second = dynamic_cast<scTarvikRoom*>(getProgram()->pendingScene.get());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->name, "test_second");
    EXPECT_EQ(second->entryDoor, "");
    EXPECT_EQ(getProgram()->currentScene, nullptr) << "nothing is loaded before the update";
    getProgram()->pendingScene.reset();
}

} // namespace
