// A whole game through the real program and root, with keys handed to the keyboard as
// the root hands them on: title, a locked door, key, boat, crown, the ending and the restart.
#include "GameWorld.h"

#include "TorvaFramework/KeyCodes.h"
#include "TorvaFramework/platform/desktop/WindowsRoot.h"
#include "audio/LevelMusic.h"
#include "game/GameState.h"
#include "game/obj_tarvik.h"
#include "game/scTarvikRoom.h"
#include "game/tarvikprogram.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

class WholeGame : public ::testing::Test {
  protected:
    WholeGame() {
        freshGame();
        dir.installRoom("test_quest_town", "rm_town");
    }

    scTarvikRoom& room() { return *static_cast<scTarvikRoom*>(getProgram()->currentScene.get()); }

    void key(int code, bool down) { theKeyboard->handleKeyEvent(code, down); }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(root.frame());
    }

    void pressZ() {
        key(Torva::KeyZ, true);
        frames(1);
        key(Torva::KeyZ, false);
        frames(1);
    }

    // Runs frames until `done` holds; false when it never does within `limit` frames.
    bool runUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i)
            if (!root.frame())
                return false;
        return done();
    }

    MessageRecorder messages;
    GameDir dir;
    WindowsRoot root;
};

TEST_F(WholeGame, FromTheTitleToTheEndingAndBackIntoTheTown) {
    startGame(root);
    frames(3);
    ASSERT_EQ(room().name, "rm_town");
    EXPECT_FALSE(gameStarted);
    EXPECT_EQ(currentSongName, "");

    // The first Z only completes the prompt; the second starts the game.
    pressZ();
    EXPECT_FALSE(gameStarted);
    EXPECT_EQ(room().boxText, "PRESS Z TO START");
    pressZ();
    EXPECT_TRUE(gameStarted);
    EXPECT_EQ(currentSongName, "townsong");

    // Right along the corridor: the key, then the locked door it opens.
    key(Torva::KeyRight, true);
    ASSERT_TRUE(runUntil([&] { return room().name == "test_quest_isle"; }, 100));
    EXPECT_TRUE(hasKey);
    EXPECT_EQ(currentSongName, "altarsong");
    // Entered on the door named west, and the new room's first frame already took a
    // step with the key still held.
    EXPECT_EQ(room().player->x, 36);
    EXPECT_EQ(room().player->y, 32);

    // Still holding right: the boat, two cells of water, then the crown.
    ASSERT_TRUE(runUntil([&] { return hasBoat; }, 20));
    ASSERT_TRUE(runUntil([&] { return currentSongName == "boat"; }, 20));
    ASSERT_TRUE(runUntil([&] { return hasCrown; }, 40));
    EXPECT_EQ(currentSongName, "boat");
    ASSERT_TRUE(runUntil([&] { return gameEnding; }, 20));
    EXPECT_EQ(currentSongName, "altarsong") << "back on dry land on the crown's cell";
    key(Torva::KeyRight, false);
    EXPECT_EQ(room().phraseQueue.size(), 3u);

    // Z through the three farewell phrases; closing the last one restarts.
    for (int i = 0; i < 10 && room().name != "rm_town"; ++i)
        pressZ();
    ASSERT_EQ(room().name, "rm_town");
    EXPECT_TRUE(gameStarted);
    EXPECT_FALSE(gameEnding);
    EXPECT_FALSE(hasKey);
    EXPECT_FALSE(hasBoat);
    EXPECT_FALSE(hasCrown);
    EXPECT_FALSE(room().boxOpen) << "no title prompt after the restart";
    EXPECT_EQ(currentSongName, "townsong");
    bool keyBack = false;
    for (auto& e : room().entities)
        keyBack = keyBack || e->typeName == "wkey";
    EXPECT_TRUE(keyBack);
    EXPECT_EQ(room().player->x, 32);

    // And the game goes on: the key can be taken again.
    key(Torva::KeyRight, true);
    ASSERT_TRUE(runUntil([&] { return hasKey; }, 10));
    key(Torva::KeyRight, false);
    EXPECT_TRUE(messages.messages.empty()) << messages.messages[0].text;
}

} // namespace
