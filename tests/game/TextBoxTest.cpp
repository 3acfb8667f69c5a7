// The text box, frame by frame: typing, voices, Z to complete, advance and close, and
// the start and restart of the game that closing the box brings.
#include "GameWorld.h"

#include "TorvaFramework/KeyCodes.h"
#include "audio/LevelMusic.h"
#include "game/Assets.h"
#include "game/GameState.h"
#include "game/TalkingEntity.h"
#include "game/TextBox.h"
#include "game/scTarvikRoom.h"
#include "game/tarvikprogram.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

// Gives each test a game world and a fresh room whose text box it drives one step at a time. say()
// opens the box through a talking entity, step() runs one frame of it, and the tests then read the
// room's boxText, phraseDone, boxOpen and phraseQueue.
class TextBox : public ::testing::Test {
  protected:
    void SetUp() override { room = std::make_unique<scTarvikRoom>(getProgram(), "test_box", ""); }

    void say(const std::vector<std::string>& phrases, std::int32_t voice = 0) {
        // The speaker is gone when say returns, while the box types on for many frames, so the
        // typing must not depend on it.
        TalkingEntity speaker(room.get());
        speaker.voice = voice;
        for (const std::string& p : phrases)
            speaker.addPhrase(p);
        speaker.talk();
    }

    // One text box step as the room runs it, with Z going down in this frame or not.
    void step(bool z) {
        if (z)
            world.press(Torva::KeyZ);
        runTextBox(*room);
        // Ending the keyboard's frame after the box has run makes a press count for one step: with
        // HELLO, Z at frame 5 completes the phrase and frames 6 to 9 leave it standing.
        world.keyboard.endFrame();
    }

    // Declared before room, so it is built first and destroyed after it.
    GameWorld world;
    std::unique_ptr<scTarvikRoom> room;
};

// What the room must show right after the step of that frame, counted from 1. queued still
// includes the phrase being typed: it leaves the queue when it is complete, so AB brings the count
// from 1 to 0 at frame 7, before the box moves on.
struct BoxCheck {
    int frame;
    const char* boxText;
    bool phraseDone;
    bool boxOpen;
    std::size_t queued;
};

// zFrames lists the frames in which Z goes down. Without phrases nobody speaks and the box stays
// closed.
struct BoxScenario {
    const char* what;
    std::vector<std::string> phrases;
    std::vector<int> zFrames;
    std::vector<BoxCheck> checks;
};

// The nth character appears at step 3n + 1 after the box opens: A at 4, B at 7, the thirtieth at
// 91. The count starts anew when Z moves on, so after Z at frame 10 the N of NEXT comes at 13.
TEST_F(TextBox, ScenariosFrameByFrame) {
    const BoxScenario scenarios[] = {
        {"one character every third frame, then waiting",
         {"AB"},
         {},
         {{1, "", false, true, 1},
          {3, "", false, true, 1},
          {4, "A", false, true, 1},
          {6, "A", false, true, 1},
          {7, "AB", true, true, 0},
          {40, "AB", true, true, 0}}},
        {"a space takes its turn like any character",
         {"A B"},
         {},
         {{4, "A", false, true, 1}, {7, "A ", false, true, 1}, {10, "A B", true, true, 0}}},
        {"Z while typing completes the phrase, a second Z moves on",
         {"HELLO", "NEXT"},
         {5, 10},
         {{4, "H", false, true, 2},
          {5, "HELLO", true, true, 1},
          {9, "HELLO", true, true, 1},
          {10, "", false, true, 1},
          {12, "", false, true, 1},
          {13, "N", false, true, 1}}},
        {"Z after the last phrase closes the box",
         {"A"},
         {6},
         {{4, "A", true, true, 0}, {5, "A", true, true, 0}, {6, "", false, false, 0}}},
        {"an empty phrase is never typed; Z completes it and Z moves on",
         {"", "B"},
         {11, 12},
         {{10, "", false, true, 2},
          {11, "", true, true, 1},
          {12, "", false, true, 1},
          {14, "", false, true, 1},
          {15, "B", true, true, 0}}},
        {"a closed box ignores Z",
         {},
         {2, 3},
         {{1, "", false, false, 0}, {5, "", false, false, 0}}},
        {"thirty characters take about ninety frames",
         {"ABCDEFGHIJKLMNOPQRSTUVWXYZABCD"},
         {},
         {{88, "ABCDEFGHIJKLMNOPQRSTUVWXYZABC", false, true, 1},
          {91, "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD", true, true, 0}}},
    };
    for (const BoxScenario& s : scenarios) {
        SCOPED_TRACE(s.what);
        // A new room per scenario, so no text, queue or typing count carries over from the last
        // one.
        room = std::make_unique<scTarvikRoom>(getProgram(), "test_box", "");
        if (!s.phrases.empty())
            say(s.phrases);
        std::map<int, const BoxCheck*> checks;
        for (const BoxCheck& c : s.checks)
            checks[c.frame] = &c;
        // The map is sorted by frame, so its last key is the last frame to run. Each scenario
        // needs at least one check, as an empty map has no last element.
        const int last = checks.rbegin()->first;
        for (int frame = 1; frame <= last; ++frame) {
            step(std::find(s.zFrames.begin(), s.zFrames.end(), frame) != s.zFrames.end());
            // Every frame is stepped, but only those with a check are compared.
            auto c = checks.find(frame);
            if (c == checks.end())
                continue;
            EXPECT_EQ(room->boxText, c->second->boxText) << "frame " << frame;
            EXPECT_EQ(room->phraseDone, c->second->phraseDone) << "frame " << frame;
            EXPECT_EQ(room->boxOpen, c->second->boxOpen) << "frame " << frame;
            EXPECT_EQ(room->phraseQueue.size(), c->second->queued) << "frame " << frame;
        }
    }
}

// Ten steps are enough to tell: AB is complete at the seventh. If the flag counted, the first step
// would complete the phrase and the second would close the box.
TEST_F(TextBox, ZCountsOnlyFromAnInitialisedKeyboard) {
    say({"AB"});
    world.keyboard.initialized = false;
    for (int frame = 0; frame < 10; ++frame) {
        // The flag is there, as an uninitialised keyboard's arrays may hold anything: the
        // game must ask through the keyboard's queries, which answer no.
        world.keyboard.keyPressed[Torva::KeyZ] = 1;
        runTextBox(*room);
        world.keyboard.endFrame();
    }
    EXPECT_EQ(room->boxText, "AB");
    EXPECT_TRUE(room->boxOpen) << "nothing closes the box without a keyboard";
    // Only the global pointer goes; world.keyboard is still there for the endFrame in step. The
    // phrase is complete by now, so this step is one in which the box waits for Z.
    theKeyboard = nullptr;
    step(false);
    EXPECT_TRUE(room->boxOpen);
}

struct VoiceCase {
    const char* what;
    char c;
    std::int32_t voice;
    const std::vector<double>* set; // the set one of whose sounds plays; none for silence
};

TEST_F(TextBox, EachTypedCharacterPlaysOneSoundOfItsVoiceAtOneOfThreePitches) {
    // All the sets are watched, so a sound from the wrong voice shows up too. Their order here is
    // not the voice number: yo is voice 6 and robot voice 5.
    const std::vector<double>* sets[] = {&voice_talk,   &voice_tweet, &voice_screech,
                                         &voice_squeak, &voice_human, &voice_yo,
                                         &voice_robot,  &voice_noise, &voice_ghost};
    const VoiceCase cases[] = {
        {"plain", 'A', 0, &voice_talk},
        {"tweet", 'a', 1, &voice_tweet},
        {"screech", '!', 2, &voice_screech},
        {"squeak", '7', 3, &voice_squeak},
        {"human", 'Q', 4, &voice_human},
        {"robot", 'Z', 5, &voice_robot},
        {"yo", 'y', 6, &voice_yo},
        {"ghost", 'o', 7, &voice_ghost},
        {"unknown voice", 'A', 8, &voice_talk},
        {"negative voice", 'A', -1, &voice_talk},
        {"noise whatever the voice", '^', 5, &voice_noise},
        {"noise for the plain voice", '^', 0, &voice_noise},
        {"a space is silent", ' ', 4, nullptr},
        {"a character without glyph still speaks", '#', 3, &voice_squeak},
    };
    for (const VoiceCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto* s : sets)
            ASSERT_EQ(s->size(), 3u);
        // Several characters, so that every member and every pitch can come up.
        std::map<double, int> members;
        std::map<int, int> pitches;
        // With even draws, all twelve rounds land on one member about once in 177147 runs (3 to
        // the 11th).
        for (int round = 0; round < 12; ++round) {
            for (const auto* s : sets)
                resetSounds(*s);
            room = std::make_unique<scTarvikRoom>(getProgram(), "test_box", "");
            say({std::string(1, c.c)}, c.voice);
            // The first character is typed at the fourth step, so four steps bring the whole
            // phrase.
            for (int frame = 0; frame < 4; ++frame)
                step(false);
            ASSERT_EQ(room->boxText, std::string(1, c.c));
            for (const auto* s : sets) {
                // The sets are told apart by address. For the space c.set is null and matches
                // none, so every set must stay silent.
                const int expected = s == c.set ? 1 : 0;
                ASSERT_EQ(playedCount(*s), expected);
                for (double id : *s) {
                    if (!wasPlayed(id))
                        continue;
                    ++members[id];
                    const float pitch = pitchOf(id);
                    // Whole tenths make a countable key where a float would not. A pitch of 0.93
                    // would round to 9 and then fail the comparison with 0.9 below.
                    const int tenths = static_cast<int>(std::lround(pitch * 10));
                    EXPECT_NEAR(pitch, tenths / 10.0f, 1e-4f);
                    ++pitches[tenths];
                }
            }
        }
        if (c.set) {
            // Two members are asked for, not three, since a fair draw may miss one.
            EXPECT_GE(members.size(), 2u) << "the member is chosen at random";
            for (const auto& [tenths, n] : pitches)
                EXPECT_TRUE(tenths == 9 || tenths == 10 || tenths == 11) << tenths;
        }
    }
}

// A recorded game is played back from its seed, so a letter's voice must take its two
// draws as it always has: the first picks the member of the set, the second the pitch,
// low, plain or high. Replaying rand from the seed says what the game should have chosen;
// seeds are tried until every member has met every pitch.
TEST_F(TextBox, AVoicesSoundIsDrawnFirstAndItsPitchSecond) {
    // Indexed by the second draw: 0 is low, 1 plain, 2 high.
    const float pitchOfDraw[3] = {0.9f, 1.0f, 1.1f};
    const VoiceCase cases[] = {
        {"a letter of the human voice", 'H', 4, &voice_human},
        {"noise in the plain voice", '^', 0, &voice_noise},
    };
    for (const VoiceCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.set->size(), 3u);
        bool met[3][3] = {};
        int pairs = 0;
        bool right = true;
        for (unsigned seed = 1; seed <= 300 && pairs < 9 && right; ++seed) {
            SCOPED_TRACE("seed " + std::to_string(seed));
            resetSounds(*c.set);
            room = std::make_unique<scTarvikRoom>(getProgram(), "test_box", "");
            say({std::string(1, c.c)}, c.voice);
            // Stops one step short of the first character, so that the seeding below comes right
            // before the step that draws.
            for (int frame = 0; frame < 3; ++frame)
                step(false);
            std::srand(seed);
            const int member = std::rand() % 3;
            const int pitch = std::rand() % 3;
            // Seeding again rewinds rand, so the game gets the same two numbers as the prediction
            // above. Any other draw before them in this step would shift both.
            std::srand(seed);
            step(false); // types the letter
            ASSERT_EQ(room->boxText, std::string(1, c.c));
            ASSERT_EQ(playedCount(*c.set), 1);
            const double sound = (*c.set)[static_cast<std::size_t>(member)];
            EXPECT_TRUE(wasPlayed(sound)) << "member " << member;
            EXPECT_NEAR(pitchOf(sound), pitchOfDraw[pitch], 1e-4f) << "pitch draw " << pitch;
            // The first seed that goes wrong is enough to tell.
            right = wasPlayed(sound) && std::fabs(pitchOf(sound) - pitchOfDraw[pitch]) < 1e-4f;
            if (!met[member][pitch]) {
                met[member][pitch] = true;
                ++pairs;
            }
        }
        // After a wrong seed the loop stopped early, and a short count of pairs would only repeat
        // that failure.
        if (right) {
            EXPECT_EQ(pairs, 9) << "every member at every pitch";
        }
    }
}

TEST_F(TextBox, CompletingWithZPlaysNoSound) {
    say({"ABCDEF"}, 0);
    for (int frame = 0; frame < 4; ++frame)
        step(false);
    // Forgets the sound of the A typed at the fourth step, so the count below covers only the five
    // letters that Z fills in.
    resetSounds(voice_talk);
    step(true);
    EXPECT_EQ(room->boxText, "ABCDEF");
    EXPECT_EQ(playedCount(voice_talk), 0);
}

TEST_F(TextBox, ClosingTheStartPromptStartsTheGameAndTheRoomsSong) {
    // Set before the box opens, since the game's flags are globals and this test is about the
    // change from false to true.
    gameStarted = false;
    room->song = "townsong";
    say({"PRESS Z TO START"});
    step(false);
    step(true); // completes the prompt only
    EXPECT_EQ(room->boxText, "PRESS Z TO START");
    EXPECT_FALSE(gameStarted);
    EXPECT_EQ(currentSongName, "");
    step(true);
    EXPECT_FALSE(room->boxOpen);
    EXPECT_TRUE(gameStarted);
    EXPECT_EQ(currentSongName, "townsong");
    EXPECT_EQ(getProgram()->pendingScene, nullptr) << "starting is not a room change";
}

TEST_F(TextBox, ClosingTheLastFarewellRestartsInTheTown) {
    // All are set, so each flag found false at the end was cleared by the restart. gameStarted is
    // the one that must stay true.
    hasKey = hasBoat = hasCrown = gameStarted = gameEnding = true;
    room->song = "altarsong";
    say({"Thank you for playing.", "Hope you liked my game.", "The game will now restart."});
    int frames = 0;
    // Z on every other frame: complete, advance, complete, advance, ... close.
    while (room->boxOpen && frames < 40) {
        ++frames;
        // Checked before the step, so the ending has to last right up to the step that closes the
        // box.
        EXPECT_TRUE(gameEnding) << "frame " << frames;
        step(frames % 2 == 0);
    }
    // Three phrases take two presses each, to complete and to move on, and a press comes every
    // second frame: 3 x 2 x 2 = 12.
    EXPECT_EQ(frames, 12);
    EXPECT_FALSE(hasKey);
    EXPECT_FALSE(hasBoat);
    EXPECT_FALSE(hasCrown);
    EXPECT_FALSE(gameEnding);
    EXPECT_TRUE(gameStarted) << "the town is entered without the title";
    // The town is only pending, not yet entered. The cast gives null both for no scene and for one
    // of another type.
    auto* next = dynamic_cast<scTarvikRoom*>(getProgram()->pendingScene.get());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->name, "rm_town");
    EXPECT_EQ(next->entryDoor, "");
    // Still the song of the room being left, as the pending town has not run a frame.
    EXPECT_EQ(currentSongName, "altarsong");
    // next points into pendingScene, so it must not be used after this.
    getProgram()->pendingScene.reset();
}

TEST_F(TextBox, TheWorldShowsInTheFrameTheStartPromptCloses) {
    gameStarted = false;
    // Nothing is said here: the room brings up the prompt itself. Whole room frames are run
    // instead of step(), because the camera is part of what is tested.
    room = loadRoom("test_big");
    runFrames(*room, 2);
    world.press(Torva::KeyZ);
    runFrame(*room);
    EXPECT_FALSE(gameStarted);
    EXPECT_EQ(room->cameraX, 0) << "no camera on the title screen";
    world.press(Torva::KeyZ);
    runFrame(*room);
    EXPECT_TRUE(gameStarted);
    EXPECT_EQ(currentSongName, "limbosong");
    // The box has to be handled before the camera within a frame. The other way round, the camera
    // would still be at 0 here and move only in the next frame.
    EXPECT_EQ(room->cameraX, 192) << "the world ran in the same frame";
    EXPECT_EQ(room->cameraY, 192);
}

} // namespace
