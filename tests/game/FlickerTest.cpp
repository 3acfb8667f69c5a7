// The normal flicker's variation tables: each refill gives every entry a random colour of
// the room's palette and a random frame, the colour drawn first, entry after entry. A
// recorded game is played back from its seed, so the same seed must give the same
// tables: replaying rand from the seed says what each entry should hold.
#include "GameWorld.h"

#include "game/GameState.h"
#include "game/scTarvikRoom.h"

#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

TEST(Flicker, EachEntryDrawsItsColourAndThenItsFrame) {
    GameWorld world;
    gameStarted = true;
    auto room = loadRoom("test_items");
    ASSERT_EQ(std::set<std::uint32_t>(room->palette, room->palette + 4).size(), 4u)
        << "four different colours, so each draw shows in the table";
    for (unsigned seed : {1u, 7u, 20240u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::srand(seed);
        std::vector<std::uint32_t> colours;
        std::vector<std::int32_t> frames;
        for (int j = 0; j < 256; ++j) {
            const int colour = std::rand() % 4;
            colours.push_back(room->palette[colour]);
            frames.push_back(std::rand() % 3);
        }
        room->tablesFilled = false;
        std::srand(seed);
        room->refillTables();
        EXPECT_TRUE(room->tablesFilled);
        for (int j = 0; j < 256; ++j) {
            if (room->tintTable[j] == colours[j] && room->frameVariant[j] == frames[j])
                continue;
            ADD_FAILURE() << "entry " << j << " holds colour " << std::hex << room->tintTable[j]
                          << " and frame " << std::dec << room->frameVariant[j]
                          << "; the draws give colour " << std::hex << colours[j] << " and frame "
                          << std::dec << frames[j];
            break; // the first entry that is wrong is enough to tell
        }
    }
}

} // namespace
