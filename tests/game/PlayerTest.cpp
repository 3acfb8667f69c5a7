// The hero: keys to moves, what blocks, talking, water and its song, pickups, the
// ending and doors.
#include "GameWorld.h"

#include "TorvaFramework/KeyCodes.h"
#include "audio/LevelMusic.h"
#include "game/Assets.h"
#include "game/GameState.h"
#include "game/obj_tarvik.h"
#include "game/scTarvikRoom.h"

#include <gtest/gtest.h>

namespace {

using namespace Torva;

class Player : public ::testing::Test {
  protected:
    void SetUp() override {
        // These flags are globals and outlive a test, so each test starts from the same values.
        gameStarted = true;
        gameEnding = hasKey = hasBoat = hasCrown = false;
    }

    std::unique_ptr<scTarvikRoom> roomWithPlayerAt(const std::string& name, std::int32_t x,
                                                   std::int32_t y) {
        auto room = loadRoom(name);
        room->player->x = x;
        room->player->y = y;
        // begin() runs again after the position is written: the tests rely on the move target
        // matching the new place, as the case with no key held shows, where the target must equal
        // the start.
        room->player->begin();
        return room;
    }

    void walk(scTarvikRoom& room, int key, int frames) {
        world.hold(key);
        runFrames(room, frames);
        world.releaseAll();
    }

    GameWorld world;
};

struct KeysCase {
    std::vector<int> keys;
    std::int32_t fromX, fromY;
    std::int32_t toX, toY;
};

TEST_F(Player, HeldKeysChooseTheFirstPossibleMoveInTheOrderLeftRightUpDown) {
    // Positions are in pixels, one cell being 32. Several rows list the keys against the order of
    // preference, such as up before right, so that the result must come from the fixed order and
    // not from which key was held first.
    const KeysCase cases[] = {
        {{KeyLeft}, 64, 64, 32, 64},
        {{KeyRight}, 64, 64, 96, 64},
        {{KeyUp}, 64, 64, 64, 32},
        {{KeyDown}, 64, 64, 64, 96},
        {{KeyLeft, KeyRight}, 64, 64, 32, 64},
        {{KeyUp, KeyRight}, 64, 64, 96, 64},
        {{KeyUp, KeyDown}, 64, 64, 64, 32},
        {{KeyDown, KeyLeft}, 64, 64, 32, 64},
        {{KeyLeft, KeyRight, KeyUp, KeyDown}, 64, 64, 32, 64},
        {{}, 64, 64, 64, 64},
        {{KeyZ}, 64, 64, 64, 64},
        {{KeyLeft, KeyUp}, 0, 64, 0, 32},          // left is outside, up is tried next
        {{KeyRight, KeyDown}, 128, 128, 128, 128}, // both lead outside
    };
    for (const KeysCase& c : cases) {
        auto room = roomWithPlayerAt("test_walk", c.fromX, c.fromY);
        for (int key : c.keys)
            world.hold(key);
        runFrame(*room);
        // The keys live in the shared world, so they must be released before the next room runs.
        world.releaseAll();
        obj_tarvik& p = *room->player;
        EXPECT_EQ(p.targetX, c.toX) << "case to " << c.toX << ", " << c.toY;
        EXPECT_EQ(p.targetY, c.toY) << "case to " << c.toX << ", " << c.toY;
        // The first step is taken in the frame the move starts.
        EXPECT_EQ(p.x, c.fromX + (c.toX > c.fromX ? 4 : c.toX < c.fromX ? -4 : 0));
        // 4 pixels towards the target on the axis that moves, none on the other: from 64 to 96
        // gives 68, from 64 to 32 gives 60.
        EXPECT_EQ(p.y, c.fromY + (c.toY > c.fromY ? 4 : c.toY < c.fromY ? -4 : 0));
    }
}

TEST_F(Player, AMoveTakesEightFramesAndIgnoresKeysUntilItEnds) {
    auto room = roomWithPlayerAt("test_walk", 64, 64);
    obj_tarvik& p = *room->player;
    world.hold(KeyRight);
    runFrames(*room, 2);
    world.releaseAll();
    world.hold(KeyDown);
    // Frames 3 to 7 go on to the right although only down is held: 64 + 7 * 4 = 92.
    runFrames(*room, 5);
    EXPECT_EQ(p.x, 92);
    EXPECT_EQ(p.y, 64) << "no turning while moving";
    // The eighth step reaches 64 + 32 = 96, but no new target is chosen in this frame; the held
    // down key counts from the ninth on.
    runFrame(*room);
    EXPECT_EQ(p.x, 96);
    EXPECT_EQ(p.targetY, 64) << "arrival ends the frame standing";
    runFrame(*room);
    EXPECT_EQ(p.targetY, 96) << "a held key walks on without pause";
    EXPECT_EQ(p.y, 68);
}

// The player stands on cell (column, row) and tries one step right; boat and key go into the
// globals, and moves tells if the step may start.
struct BlockCase {
    const char* what;
    std::int32_t column, row;
    bool boat, key;
    bool moves;
};

TEST_F(Player, TilesAndLockedDoorsDecideWhetherAStepStarts) {
    const BlockCase cases[] = {
        {"brick wall", 1, 0, true, true, false},
        {"water without the boat", 1, 1, false, true, false},
        {"water with the boat", 1, 1, true, false, true},
        {"gate without the key", 1, 2, true, false, false},
        {"gate with the key", 1, 2, false, true, true},
        {"locked door without the key", 1, 3, true, false, false},
        {"locked door with the key", 1, 3, false, true, true},
        {"unlocked door", 1, 4, false, false, true},
        {"grass", 1, 5, false, false, true},
        {"invisible wall", 1, 6, true, true, false},
        {"an item does not block", 1, 7, false, false, true},
        {"inside a locked two-cell door, without the key", 1, 8, false, false, false},
        {"inside a locked two-cell door, with the key", 1, 8, false, true, true},
        {"the room's edge", 3, 5, true, true, false},
    };
    for (const BlockCase& c : cases) {
        hasBoat = c.boat;
        hasKey = c.key;
        auto room = roomWithPlayerAt("test_blocking", 32 * c.column, 32 * c.row);
        world.hold(KeyRight);
        runFrame(*room);
        world.releaseAll();
        // The target is enough to check, as it changes in the first frame of an allowed step. From
        // column 1 it becomes 64, or stays 32 when blocked.
        EXPECT_EQ(room->player->targetX, 32 * c.column + (c.moves ? 32 : 0)) << c.what;
        EXPECT_FALSE(room->boxOpen) << c.what;
        // The program outlives each room, so a room request left here would still be pending in
        // the next case.
        getProgram()->pendingScene.reset();
    }
}

TEST_F(Player, WalkingIntoATalkerTalksAndTheOpenBoxHoldsThePlayer) {
    auto room = roomWithPlayerAt("test_blocking", 32, 288);
    walk(*room, KeyRight, 1);
    EXPECT_TRUE(room->boxOpen);
    EXPECT_EQ(room->phraseQueue, std::deque<std::string>{"Nobody here."});
    EXPECT_EQ(room->player->targetX, 32);
    for (int key : {KeyLeft, KeyUp, KeyDown, KeyRight}) {
        walk(*room, key, 3);
        EXPECT_EQ(room->player->targetX, 32);
        EXPECT_EQ(room->player->targetY, 288);
    }
    // The single phrase is either still in the queue with phraseDone false, or gone from it with
    // phraseDone true; both sum to 1. KeyRight came last above, so the talker has been bumped a
    // second time by now.
    EXPECT_EQ(room->phraseQueue.size() + (room->phraseDone ? 1 : 0), 1u)
        << "talking again while the box is open does not queue more";
}

TEST_F(Player, WaterSwitchesToTheBoatSongAndTheFirstDryCellBack) {
    auto room = loadRoom("test_water");
    EXPECT_EQ(currentSongName, "beachsong");
    walk(*room, KeyRight, 8);
    EXPECT_EQ(room->player->x, 0) << "no boat, no water";

    hasBoat = true;
    struct Checkpoint {
        int frames; // frames walked so far
        const char* song;
        int switches; // song requests made in those frames
    };
    // Frame counts are totals from the first row on. The song changes on arrival, not when the
    // step begins: frame 8 reaches x = 32 on water, frame 16 x = 64, still water and no new
    // request, frame 24 x = 96 on dry ground.
    const Checkpoint checkpoints[] = {
        {1, "beachsong", 0}, {7, "beachsong", 0}, {8, "boat", 1},
        {16, "boat", 0},     {23, "boat", 0},     {24, "beachsong", 1},
    };
    int walked = 0;
    world.hold(KeyRight);
    for (const Checkpoint& c : checkpoints) {
        // Runs only the frames since the last row, so the count covers this stretch alone.
        const std::string trace = traceOf([&] { runFrames(*room, c.frames - walked); });
        walked = c.frames;
        EXPECT_EQ(currentSongName, c.song) << "after " << walked << " frames";
        EXPECT_EQ(countOf(trace, "playsoundforlevel("), c.switches) << "after " << walked;
    }
    EXPECT_EQ(room->player->x, 96);
}

TEST_F(Player, ItemsAreTakenOnTheFirstStepAndLeaveTheRoomNextFrame) {
    auto room = loadRoom("test_pickups");
    resetSounds({snd_get, snd_getcrown});
    world.hold(KeyRight);

    std::string trace = traceOf([&] { runFrame(*room); });
    EXPECT_TRUE(hasKey);
    EXPECT_TRUE(wasPlayed(snd_get));
    // Taking an item only marks it. The player is last in the room's list, so the key has already
    // had its turn in this pass and is removed, with its trace line, in the next.
    EXPECT_EQ(countOf(trace, "destroyed!"), 0);
    EXPECT_EQ(room->entities[0]->typeName, "wkey");
    EXPECT_TRUE(room->entities[0]->destroyed);

    resetSound(snd_get);
    trace = traceOf([&] { runFrame(*room); });
    EXPECT_EQ(countOf(trace, "destroyed!\n"), 1);
    EXPECT_FALSE(wasPlayed(snd_get)) << "the sound plays once";
    std::vector<std::string> types;
    for (auto& e : room->entities)
        types.push_back(e->typeName);
    EXPECT_EQ(types, (std::vector<std::string>{"zboat", "talker", "qcrown", "tarvik"}));

    // 1 + 1 + 6 = 8 frames bring the player to x = 32; the ninth starts the step to the boat.
    runFrames(*room, 6); // arrives on the key's cell
    EXPECT_FALSE(hasBoat);
    runFrame(*room);
    EXPECT_TRUE(hasBoat) << "the boat is taken on the first step towards it";
    EXPECT_TRUE(wasPlayed(snd_get));
    EXPECT_FALSE(wasPlayed(snd_getcrown));

    runFrames(*room, 8);
    EXPECT_TRUE(hasCrown);
    EXPECT_TRUE(wasPlayed(snd_getcrown));
    EXPECT_FALSE(gameEnding) << "the ending waits for the move to complete";
    EXPECT_EQ(room->entities.size(), 3u) << "the crown leaves at the next update pass";
}

TEST_F(Player, CompletingTheMoveAfterTheCrownStartsTheEnding) {
    auto room = loadRoom("test_pickups");
    // One cell before the crown, so that the first step takes it.
    room->player->x = 64;
    room->player->begin();
    world.hold(KeyRight);
    runFrame(*room);
    ASSERT_TRUE(hasCrown);
    runFrames(*room, 6);
    EXPECT_FALSE(gameEnding);
    // Cleared because the crown's sound already played at the pickup; the check below must hear it
    // a second time.
    resetSound(snd_getcrown);
    runFrame(*room);
    EXPECT_TRUE(gameEnding);
    EXPECT_TRUE(wasPlayed(snd_getcrown));
    EXPECT_TRUE(room->boxOpen);
    EXPECT_EQ(room->phraseQueue,
              (std::deque<std::string>{"Thank you for playing.", "Hope you liked my game.",
                                       "The game will now restart."}));
    // The ending screen: the player no longer moves.
    runFrames(*room, 10);
    // KeyRight is still held through these ten frames.
    EXPECT_EQ(room->player->x, 96);
    EXPECT_EQ(room->player->targetX, 96);
}

struct DoorCase {
    const char* what;
    std::int32_t x, y;
    int key;
    const char* destDoor; // none: no room change
};

TEST_F(Player, ArrivingOnADoorRequestsItsRoom) {
    const DoorCase cases[] = {
        {"left cell of a two-cell door", 32, 0, KeyRight, "in"},
        {"right cell of a two-cell door", 128, 0, KeyLeft, "in"},
        {"a door narrower than a cell", 32, 32, KeyRight, nullptr},
        {"two doors on one cell: the later request wins", 32, 64, KeyRight, "in"},
    };
    for (const DoorCase& c : cases) {
        auto room = roomWithPlayerAt("test_doorwalk", c.x, c.y);
        // Seven of the eight frames: 28 pixels, still short of the door's cell.
        walk(*room, c.key, 7);
        EXPECT_EQ(getProgram()->pendingScene, nullptr) << c.what << ": not before arriving";
        walk(*room, c.key, 1);
        // The cast gives null both when nothing is pending and when the scene is not a room, so
        // one pointer serves both outcomes below.
        auto* next = dynamic_cast<scTarvikRoom*>(getProgram()->pendingScene.get());
        if (!c.destDoor) {
            EXPECT_EQ(next, nullptr) << c.what;
            continue;
        }
        ASSERT_NE(next, nullptr) << c.what;
        EXPECT_EQ(next->name, "test_door_to") << c.what;
        EXPECT_EQ(next->entryDoor, c.destDoor) << c.what;
        getProgram()->pendingScene.reset();
    }
}

TEST_F(Player, TheNextUpdateEntersTheRoomOnItsDoorAndStandingThereDoesNotLeadBack) {
    Torva::Program& program = *getProgram();
    // update() swaps the program's current scene, so the room has to be installed there and not
    // just held by the test.
    program.currentScene = roomWithPlayerAt("test_doorwalk", 32, 0);
    // Looked up anew at each call: update() replaces the scene, and a reference kept from before
    // would point to a destroyed room.
    auto current = [&] { return static_cast<scTarvikRoom*>(program.currentScene.get()); };
    walk(*current(), KeyRight, 8);
    ASSERT_NE(program.pendingScene, nullptr);
    const std::string trace = traceOf([&] { program.update(); });
    EXPECT_NE(trace.find("NEW SCENE!"), std::string::npos);
    ASSERT_EQ(current()->name, "test_door_to");
    EXPECT_EQ(current()->player->x, 96);
    EXPECT_EQ(current()->player->y, 64);
    EXPECT_EQ(currentSongName, "gravesong");

    runFrames(*current(), 10);
    EXPECT_EQ(program.pendingScene, nullptr);
    // Walks off the door from 96 to 128 and then back; the arrival on 96 is what asks for the
    // other room.
    walk(*current(), KeyRight, 8);
    EXPECT_EQ(program.pendingScene, nullptr);
    walk(*current(), KeyLeft, 8);
    auto* back = dynamic_cast<scTarvikRoom*>(program.pendingScene.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->name, "test_doorwalk");
    EXPECT_EQ(back->entryDoor, "wide");
    program.update();
    EXPECT_EQ(current()->player->x, 64);
    EXPECT_EQ(current()->player->y, 0);
    // Destroys the room inside the test, while the fixture's world still exists.
    program.currentScene.reset();
}

} // namespace
