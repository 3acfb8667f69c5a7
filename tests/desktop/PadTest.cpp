// The game pad: readings to the game's keys, the game-pad input method's answers, and the
// real game played with a pad through the seam.
#include "FakePadSource.h"
#include "GameWorld.h"

#include "TorvaFramework/KeyCodes.h"
#include "TorvaFramework/PadInput.h"
#include "TorvaFramework/PadKeys.h"
#include "game/GameState.h"
#include "game/obj_tarvik.h"
#include "game/scTarvikRoom.h"

#include <gtest/gtest.h>

namespace {

using namespace Torva;
using Change = PadKeys::Change;

// Builds a connected reading for one frame. Positive y means down for the stick and the d-pad
// alike, and `a` sets just the button that stands for Z. A test changes the returned copy to reach
// the other axes and buttons.
PadReading pad(float x, float y, float padX = 0, float padY = 0, bool a = false) {
    PadReading r;
    r.connected = true;
    r.leftX = x;
    r.leftY = y;
    r.padX = padX;
    r.padY = padY;
    r.buttons[PadKeys::kZButton] = a;
    return r;
}

} // namespace

TEST(PadKeys, ReadingsBecomeKeyChanges) {
    struct StepCase {
        const char* what;
        std::vector<PadReading> pads;
        std::vector<Change> changes;
    };
    // Stick, y axis and button are all set to values that would press keys, so an empty answer can
    // come only from the connected flag.
    PadReading unplugged = pad(-1, 1, 0, 0, true);
    unplugged.connected = false;
    // One pad through a sequence of readings; each row follows the one before.
    const std::vector<StepCase> steps = {
        {"at rest", {pad(0, 0)}, {}},
        {"stick inside the dead zone", {pad(0.45f, -0.45f)}, {}},
        {"stick right", {pad(0.8f, 0)}, {{KeyRight, true}}},
        {"still right", {pad(1, 0.2f)}, {}},
        {"back to the middle", {pad(0.1f, 0)}, {{KeyRight, false}}},
        {"stick up-left", {pad(-0.9f, -0.9f)}, {{KeyLeft, true}, {KeyUp, true}}},
        {"d-pad down only", {pad(0, 0, 0, 1)}, {{KeyLeft, false}, {KeyUp, false}, {KeyDown, true}}},
        {"d-pad and stick agree", {pad(0, 0.7f, 0, 1)}, {}},
        {"button A", {pad(0, 0, 0, 0, true)}, {{KeyDown, false}, {KeyZ, true}}},
        {"button A held", {pad(0, 0, 0, 0, true)}, {}},
        {"other buttons do nothing",
         {[] {
             PadReading r = pad(0, 0);
             r.buttons[1] = r.buttons[2] = r.buttons[7] = true;
             return r;
         }()},
         {{KeyZ, false}}},
        {"a pad that is not connected counts for nothing", {unplugged}, {}},
        {"two pads together", {pad(-1, 0), pad(0, 0, 1, 0)}, {{KeyLeft, true}, {KeyRight, true}}},
        {"both let go", {pad(0, 0), pad(0, 0)}, {{KeyLeft, false}, {KeyRight, false}}},
    };
    // One object serves all rows because step() reports differences from the reading before:
    // "still right" gives nothing since KeyRight is already down. Reordering or removing a row
    // changes what later rows must expect. The vectors are compared whole, so the order of the
    // changes counts too.
    PadKeys keys;
    for (const StepCase& s : steps)
        EXPECT_EQ(s.changes, keys.step(s.pads)) << s.what;
}

TEST(PadInput, WithoutAPadEveryQueryIsNeutralAndTheKeyboardIsLeftAlone) {
    auto fake = std::make_shared<FakePads>();
    KeyboardInput keyboard;
    keyboard.init();
    // The test keeps its own share of the fake, so it can go on changing the readings after the
    // source has moved into the input method.
    PadInput input(std::make_unique<FakePadSource>(fake), &keyboard);
    input.initialized = true;
    keyboard.handleKeyEvent(KeyLeft, true); // the player's own keyboard
    input.update();
    EXPECT_EQ(1, fake->refreshes);
    EXPECT_TRUE(keyboard.isDown(KeyLeft));
    // The lists include negative and large indexes on purpose: a query must answer neutrally for
    // these as well.
    for (int p : {-1, 0, 3, 8, 1000}) {
        EXPECT_FALSE(input.isConnected(p));
        EXPECT_EQ((StickPosition{0, 0}), input.leftStick(p));
        EXPECT_EQ((StickPosition{0, 0}), input.rightStick(p));
        EXPECT_EQ(0.f, input.leftTrigger(p));
        EXPECT_EQ(0.f, input.rightTrigger(p));
        for (int b : {-1, 0, 5, 31, 32}) {
            EXPECT_FALSE(input.isButtonDown(p, b));
            EXPECT_FALSE(input.wasButtonPressed(p, b));
            EXPECT_FALSE(input.wasButtonReleased(p, b));
        }
    }
}

TEST(PadInput, QueriesAnswerTheFramesReading) {
    auto fake = std::make_shared<FakePads>();
    KeyboardInput keyboard;
    keyboard.init();
    PadInput input(std::make_unique<FakePadSource>(fake), &keyboard);
    input.initialized = true;
    // Pad 2 is filled while pad 0 stays as it was, which shows that queries go by index and not to
    // the first connected pad.
    fake->pads[2] = pad(0.25f, -0.5f);
    fake->pads[2].rightX = -1;
    fake->pads[2].leftTrigger = 0.75f;
    fake->pads[2].buttons[3] = true;
    input.update();
    EXPECT_TRUE(input.isConnected(2));
    EXPECT_FALSE(input.isConnected(0));
    EXPECT_EQ((StickPosition{0.25f, -0.5f}), input.leftStick(2));
    EXPECT_EQ((StickPosition{-1, 0}), input.rightStick(2));
    EXPECT_EQ(0.75f, input.leftTrigger(2));
    EXPECT_TRUE(input.isButtonDown(2, 3));
    EXPECT_TRUE(input.wasButtonPressed(2, 3));
    // The same reading a second time: the button is still down, but the press counts for one
    // update only.
    input.update();
    EXPECT_TRUE(input.isButtonDown(2, 3));
    EXPECT_FALSE(input.wasButtonPressed(2, 3));
    fake->pads[2].buttons[3] = false;
    input.update();
    EXPECT_TRUE(input.wasButtonReleased(2, 3));
    // An input method that is not initialised answers nothing.
    input.initialized = false;
    // The button is down again, so the false answers below come from the cleared flag and not from
    // a released button.
    fake->pads[2].buttons[3] = true;
    input.update();
    EXPECT_FALSE(input.isConnected(2));
    EXPECT_FALSE(input.isButtonDown(2, 3));
}

class PadGame : public ::testing::Test {
  protected:
    void SetUp() override {
        // These flags are globals that outlive a test. gameStarted is not among them, so each test
        // sets it before loading a room.
        gameEnding = hasKey = hasBoat = hasCrown = false;
        input.initialized = true;
    }
    void TearDown() override { world.releaseAll(); }
    // One frame as the root runs it: the input methods' update, then the room.
    void frame(scTarvikRoom& room) {
        // The pad is read first so that its key changes reach the keyboard before the room runs
        // the same frame.
        input.update();
        runFrame(room);
    }

    GameWorld world;
    std::shared_ptr<FakePads> fake = std::make_shared<FakePads>();
    // Must stay below world and fake, since its initialiser uses both; being declared last, it is
    // also destroyed first.
    PadInput input{std::make_unique<FakePadSource>(fake), &world.keyboard};
};

TEST_F(PadGame, StickAndDPadWalkTheHero) {
    gameStarted = true;
    struct WalkCase {
        PadReading reading;
        std::int32_t toX, toY;
    };
    // Each row starts at (64, 64) and a cell is 32 wide, so stick right ends at 96 and stick up at
    // y 32.
    const WalkCase cases[] = {
        {pad(1, 0), 96, 64},       {pad(0, 0, -1, 0), 32, 64}, {pad(0, -1), 64, 32},
        {pad(0, 0, 0, 1), 64, 96}, {pad(0.4f, 0.4f), 64, 64}, // inside the dead zone
    };
    for (const WalkCase& c : cases) {
        auto room = loadRoom("test_walk");
        room->player->x = 64;
        room->player->y = 64;
        room->player->begin();
        // Held for one frame: the move starts, and ends a cell further on.
        fake->pads[0] = c.reading;
        frame(*room);
        fake->pads[0] = pad(0, 0);
        // Ten frames at rest outlast the move, and with the stick let go no second one starts.
        for (int i = 0; i < 10; ++i)
            frame(*room);
        EXPECT_EQ(c.toX, room->player->x) << c.reading.leftX << "," << c.reading.leftY;
        EXPECT_EQ(c.toY, room->player->y) << c.reading.leftX << "," << c.reading.leftY;
        world.releaseAll();
    }
}

TEST_F(PadGame, BottomButtonStartsTheGameLikeZ) {
    gameStarted = false;
    auto room = loadRoom("test_title");
    int presses = 0;
    // The release between presses matters, because a held button gives no new key change. The
    // counter also goes up after the press that starts the game, so a start on the second press
    // leaves 2, and no start at all leaves 10 and fails both checks.
    for (; presses < 10 && !gameStarted; ++presses) {
        fake->pads[0] = pad(0, 0, 0, 0, true);
        frame(*room);
        fake->pads[0] = pad(0, 0);
        for (int i = 0; i < 15; ++i)
            frame(*room);
    }
    EXPECT_TRUE(gameStarted) << "the pad's button never left the title";
    EXPECT_LE(presses, 3);
}
