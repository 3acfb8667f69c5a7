// C switches calm colours on and off on every screen, whether the game began in them or
// not (through --calm or the remembered setting), and says so in the trace.
#include "GameWorld.h"

#include "TorvaFramework/KeyCodes.h"
#include "desktop/LaunchOptions.h"
#include "desktop/Settings.h"
#include "game/CalmMode.h"
#include "game/GameState.h"
#include "game/scTarvikRoom.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

enum class Screen { Title, World, Ending };

struct SwitchCase {
    const char* what;
    Screen screen;
    bool startCalm;                   // set directly before the game begins
    std::vector<std::string> options; // the desktop game's command line
    const char* remembered;           // the settings file's text; nullptr for none
    std::vector<int> cDown;           // frames in which C goes down
    std::vector<int> cUp;             // frames in which it comes up again
    bool calmAfter;
    int onLines;
    int offLines;
};

class CalmSwitch : public ::testing::Test {
  protected:
    void TearDown() override { setCalmMode(false); }
    GameWorld world;
};

bool contains(const std::vector<int>& frames, int frame) {
    return std::find(frames.begin(), frames.end(), frame) != frames.end();
}

} // namespace

TEST_F(CalmSwitch, CSwitchesOnEveryScreen) {
    const std::vector<SwitchCase> cases = {
        {"title, one press", Screen::Title, false, {}, nullptr, {3}, {4}, true, 1, 0},
        {"title, two presses", Screen::Title, false, {}, nullptr, {3, 8}, {4, 9}, false, 1, 1},
        {"world, one press", Screen::World, false, {}, nullptr, {3}, {4}, true, 1, 0},
        {"ending, one press", Screen::Ending, false, {}, nullptr, {3}, {4}, true, 1, 0},
        {"ending, three presses",
         Screen::Ending,
         false,
         {},
         nullptr,
         {2, 5, 8},
         {3, 6, 9},
         true,
         2,
         1},
        {"held for many frames: one switch",
         Screen::World,
         false,
         {},
         nullptr,
         {2},
         {12},
         true,
         1,
         0},
        {"begun calm, nothing pressed", Screen::Title, true, {}, nullptr, {}, {}, true, 0, 0},
        {"begun calm, one press", Screen::World, true, {}, nullptr, {3}, {4}, false, 0, 1},
        {"begun calm, on the ending", Screen::Ending, true, {}, nullptr, {3}, {4}, false, 0, 1},
        {"--calm, nothing pressed", Screen::Title, false, {"--calm"}, nullptr, {}, {}, true, 0, 0},
        {"--calm, one press", Screen::World, false, {"--calm"}, nullptr, {3}, {4}, false, 0, 1},
        {"--calm over a remembered normal",
         Screen::Title,
         false,
         {"--calm"},
         "calm = false\n",
         {},
         {},
         true,
         0,
         0},
        {"remembered calm", Screen::Title, false, {}, "calm = true\n", {}, {}, true, 0, 0},
        {"remembered calm, one press",
         Screen::Ending,
         false,
         {"--mute"},
         "calm = true\n",
         {3},
         {4},
         false,
         0,
         1},
        {"remembered normal",
         Screen::World,
         false,
         {},
         "fullscreen = true\ncalm = false\n",
         {},
         {},
         false,
         0,
         0},
        {"damaged settings: normal",
         Screen::World,
         false,
         {},
         "calm = very\n",
         {},
         {},
         false,
         0,
         0},
    };
    for (const SwitchCase& c : cases) {
        // The way the desktop game starts: the remembered file, the command line on top.
        TempDir settingsDir;
        if (c.remembered)
            writeFile(settingsDir.file("settings.ini"), c.remembered);
        const Settings start = startSettings(readSettings(settingsDir.file("settings.ini")),
                                             parseLaunchOptions(c.options));
        setCalmMode(c.startCalm || start.calm);
        gameStarted = c.screen != Screen::Title;
        gameEnding = c.screen == Screen::Ending;
        auto room = loadRoom("test_title");
        const std::string trace = traceOf([&] {
            for (int frame = 1; frame <= 14; ++frame) {
                if (contains(c.cDown, frame))
                    world.hold(Torva::KeyC);
                if (contains(c.cUp, frame))
                    world.release(Torva::KeyC);
                runFrame(*room);
            }
        });
        EXPECT_EQ(c.calmAfter, calmMode()) << c.what;
        EXPECT_EQ(c.onLines, countOf(trace, "calm colours on\n")) << c.what;
        EXPECT_EQ(c.offLines, countOf(trace, "calm colours off\n")) << c.what;
        // The screen stays what it was: C does nothing else.
        EXPECT_EQ(c.screen != Screen::Title, gameStarted) << c.what;
        EXPECT_EQ(c.screen == Screen::Ending, gameEnding) << c.what;
        world.releaseAll();
    }
}
