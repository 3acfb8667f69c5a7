// Talking characters: ghosts by the clock, invisible speakers, the storyteller's song,
// repeated and shared conversations.
#include "GameWorld.h"

#include "TorvaFramework/KeyCodes.h"
#include "audio/LevelMusic.h"
#include "game/Assets.h"
#include "game/GameClock.h"
#include "game/GameState.h"
#include "game/TalkingEntity.h"
#include "game/obj_tarvik.h"
#include "game/scTarvikRoom.h"

#include <gtest/gtest.h>

namespace {

using namespace Torva;

// Loads small rooms into a GameWorld, walks the player into a talker by holding a direction key
// for some frames, then reads from the room what came of it: whether a box opened, which phrases
// are queued, in which voice, and where the player is heading. Ghost visibility follows an hour
// source that a test sets before running frames. SetUp marks the game as started, so that the
// walks do not begin behind the start prompt.
class Talker : public ::testing::Test {
  protected:
    void SetUp() override { gameStarted = true; }
    // The source may capture a local of the test by reference, so it must not outlive the test.
    void TearDown() override { setHourSource(nullptr); }

    void walk(scTarvikRoom& room, int key, int frames) {
        world.hold(key);
        runFrames(room, frames);
        world.releaseAll();
    }

    // Z until the box closes (bounded).
    void closeBox(scTarvikRoom& room) {
        // Z goes down on odd passes only, leaving a frame between presses. Two short phrases take
        // four presses and so eight frames; the bound turns a box that never closes into a failure
        // instead of a hang.
        for (int i = 0; i < 400 && room.boxOpen; ++i) {
            if (i % 2)
                world.press(KeyZ);
            runFrame(room);
        }
        ASSERT_FALSE(room.boxOpen);
    }

    GameWorld world;
};

struct HourCase {
    int hour;
    bool shown;
};

TEST_F(Talker, GhostsWalkFromNineAtNightToSixInTheMorning) {
    // 20/21 and 5/6 sit on either side of the two edges; 0 catches a range check that forgets the
    // night runs past midnight.
    const HourCase cases[] = {
        {20, false}, {21, true}, {23, true}, {0, true}, {5, true}, {6, false}, {12, false},
    };
    for (const HourCase& c : cases) {
        setHourSource([h = c.hour] { return h; });
        auto room = loadRoom("test_ghost");
        auto* ghost = dynamic_cast<TalkingEntity*>(room->entities[0].get());
        ASSERT_NE(ghost, nullptr);
        runFrame(*room);
        EXPECT_EQ(ghost->visible, c.shown) << c.hour << ":00";
        EXPECT_EQ(findTalkerAt(*room, 64, 32) == ghost, c.shown) << c.hour << ":00";
        walk(*room, KeyRight, 1);
        EXPECT_EQ(room->boxOpen, c.shown) << c.hour << ":00";
        // A ghost that is not there does not block either.
        EXPECT_EQ(room->player->targetX, c.shown ? 32 : 64) << c.hour << ":00";
    }
}

TEST_F(Talker, TheClockIsReadAgainEveryFrame) {
    int hour = 22;
    setHourSource([&hour] { return hour; });
    auto room = loadRoom("test_ghost");
    auto* ghost = static_cast<TalkingEntity*>(room->entities[0].get());
    runFrame(*room);
    EXPECT_TRUE(ghost->visible);
    hour = 6;
    runFrame(*room);
    EXPECT_FALSE(ghost->visible);
}

TEST_F(Talker, AnInvisibleComputerAnswersInTheRobotVoice) {
    auto room = loadRoom("test_talk");
    auto* computer = static_cast<TalkingEntity*>(room->entities[0].get());
    EXPECT_EQ(computer->sprite, nullptr);
    resetSounds(voice_robot);
    resetSounds(voice_talk);
    walk(*room, KeyRight, 1);
    ASSERT_TRUE(room->boxOpen);
    EXPECT_EQ(room->voice, 5);
    EXPECT_EQ(room->player->targetX, 32);
    // The first character comes on the fourth frame and the next three frames later, so exactly
    // one has been typed and one sound played.
    runFrames(*room, 4);
    EXPECT_EQ(room->boxText, "B");
    EXPECT_EQ(playedCount(voice_robot), 1);
    EXPECT_EQ(playedCount(voice_talk), 0);
}

TEST_F(Talker, SpeakingTwiceRepeatsEveryPhraseInOrder) {
    auto room = loadRoom("test_talk");
    auto* computer = static_cast<TalkingEntity*>(room->entities[0].get());
    for (int time = 0; time < 2; ++time) {
        walk(*room, KeyRight, 1);
        ASSERT_TRUE(room->boxOpen) << "time " << time;
        // A phrase leaves the queue only once it is complete, so both are still there just after
        // the box opens.
        EXPECT_EQ(room->phraseQueue, (std::deque<std::string>{"BEEP", "BOOP"})) << "time " << time;
        closeBox(*room);
    }
    EXPECT_EQ(computer->phrases, (std::vector<std::string>{"BEEP", "BOOP"}));
}

TEST_F(Talker, OfTwoTalkersOnOneCellTheEarlierAnswers) {
    auto room = loadRoom("test_talk");
    walk(*room, KeyUp, 1);
    ASSERT_TRUE(room->boxOpen);
    EXPECT_EQ(room->phraseQueue, std::deque<std::string>{"I am first."});
    EXPECT_EQ(room->voice, 0);
}

TEST_F(Talker, ATalkerWithNothingToSayOpensNoBoxButStillStandsInTheWay) {
    auto room = loadRoom("test_talk");
    walk(*room, KeyLeft, 3);
    EXPECT_FALSE(room->boxOpen);
    EXPECT_EQ(room->player->targetX, 32);
    walk(*room, KeyDown, 1);
    EXPECT_EQ(room->player->targetY, 64) << "the player can still walk elsewhere";
}

struct SongCase {
    const char* roomName;
    const char* talkerAt; // "olen" (voice 4) or "guy"
    const char* song;
};

TEST_F(Talker, TheStorytellerPlaysTheSecretSongOnlyInTheTown) {
    // The same layout is now reachable under two names, so the first two cases differ in nothing
    // but the room's name.
    world.dir.installRoom("test_olen", "rm_town");
    const SongCase cases[] = {
        {"rm_town", "olen", "secret"},
        {"test_olen", "olen", "townsong"},
        {"rm_town", "guy", "townsong"},
    };
    for (const SongCase& c : cases) {
        // Without this, the "townsong" left by the second case could satisfy the third case's
        // assertion before its room had started anything.
        playsoundforlevel("none");
        auto room = loadRoom(c.roomName);
        ASSERT_EQ(currentSongName, "townsong");
        walk(*room, std::string(c.talkerAt) == "olen" ? KeyRight : KeyLeft, 1);
        ASSERT_TRUE(room->boxOpen);
        EXPECT_EQ(currentSongName, c.song) << c.roomName << ", " << c.talkerAt;
        EXPECT_EQ(room->voice, std::string(c.talkerAt) == "olen" ? 4 : 0);
    }
}

} // namespace
