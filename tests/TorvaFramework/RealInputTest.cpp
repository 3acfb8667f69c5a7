// Events that come through the X server to the root's own polling.
#include "LoopProgram.h"

#include "XDisplay.h"

#include "TorvaFramework/InputHub.h"
#include "TorvaFramework/KeyCodes.h"
#include "TorvaFramework/platform/desktop/DesktopWindow.h"

#include <SFML/System/Sleep.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Window.hpp>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using Log = std::vector<std::string>;

// Lets go of a key pressed through XTest whatever happens, so the window does not end
// the test with Z held down.
class HeldKey {
  public:
    explicit HeldKey(unsigned long keysym) : key(keysym), held(sendKey(keysym, true)) {}
    ~HeldKey() { release(); }
    void release() {
        if (held)
            sendKey(key, false);
        held = false;
    }
    unsigned long key;
    bool held;
};

// The SFML window under the program's window, for what only the desktop root does.
sf::Window& desktopWindow(LoopProgram& program) {
    return dynamic_cast<Torva::DesktopWindow&>(*program.window).native();
}

// Runs frames until the frame's update line is `line`; how many frames that took, or -1.
int framesUntilUpdateSees(WindowsRoot& root, LoopProgram& program, const std::string& line) {
    for (int frame = 1; frame <= kWaitFrames; ++frame) {
        waitAMoment();
        const std::size_t mark = program.log.size();
        if (!root.frame())
            return -1;
        const Log seen = program.since(mark);
        if (std::find(seen.begin(), seen.end(), "update " + line) != seen.end())
            return frame;
    }
    return -1;
}

int countOf(const Log& log, const std::string& line) {
    return static_cast<int>(std::count(log.begin(), log.end(), line));
}

// Each test has an X server of its own: the keys it sends reach its own window, which
// nothing else can take the focus from.
class RealInput : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(display.ok()) << "could not start Xvfb"; }
    PrivateDisplay display;
};

// Runs `body` with a fresh program whose window has the keyboard focus. `onBegin` is the
// program's begin hook. False when the window never took the focus; `body` records what
// the test checks after.
bool runWithFocus(const std::function<void(LoopProgram&, WindowsRoot&)>& body,
                  const std::function<void(LoopProgram&)>& onBegin = nullptr) {
    LoopProgram program;
    WindowsRoot root;
    if (onBegin)
        program.onBegin = [&] { onBegin(program); };
    root.start(&program);
    if (!focusWindow(*program.window, [&] { root.frame(); }))
        return false;
    body(program, root);
    return true;
}

TEST_F(RealInput, KeyThroughTheXServerReachesTheKeyboard) {
    Log during;
    bool arrived = false, released = false, heldAfterFrames = false;
    std::string typed, lastLine;
    ASSERT_TRUE(runWithFocus([&](LoopProgram& program, WindowsRoot& root) {
        const std::size_t mark = program.log.size();
        HeldKey z(XK_z);
        arrived = z.held && framesUntilUpdateSees(root, program, "Z 110") > 0;
        for (int frame = 0; frame < 5; ++frame)
            root.frame();
        heldAfterFrames = program.input->keyboard->isDown(Torva::KeyZ);
        z.release();
        released = framesUntilUpdateSees(root, program, "Z 001") > 0;
        root.frame();
        lastLine = program.log.back();
        during = program.since(mark);
        typed = program.input->keyboard->typedText;
    }));
    ASSERT_TRUE(arrived);
    EXPECT_TRUE(heldAfterFrames);
    ASSERT_TRUE(released);
    EXPECT_EQ(lastLine, "render view 0,0,960,640 logical 960x640 gl 0,0,960,640 Z 000");
    EXPECT_EQ(countOf(during, "update Z 110"), 1);
    EXPECT_EQ(countOf(during, "update Z 001"), 1);
    EXPECT_GE(countOf(during, "update Z 100"), 5);
    EXPECT_EQ(typed, "Z");
}

// Z's flags as an update line shows them: "down pressed released", e.g. "110".
std::string zFlagsOf(const std::string& updateLine) {
    const std::string prefix = "update Z ";
    return updateLine.compare(0, prefix.size(), prefix) == 0 ? updateLine.substr(prefix.size())
                                                             : std::string();
}

// Runs frames until an update sees Z's flags pass `test`; true when one did (bounded).
bool runUntilZ(WindowsRoot& root, LoopProgram& program,
               const std::function<bool(const std::string&)>& test) {
    for (int frame = 0; frame < kWaitFrames; ++frame) {
        waitAMoment();
        const std::size_t mark = program.log.size();
        if (!root.frame())
            return false;
        for (const std::string& line : program.since(mark)) {
            const std::string flags = zFlagsOf(line);
            if (!flags.empty() && test(flags))
                return true;
        }
    }
    return false;
}

// Holds Z through the server for at least `frames` frames (5 ms apart), or until the
// loop has reported a second press when `untilRepeated`, bounded; then lets go. Returns
// the frames whose update saw Z pressed, -1 when the key never came or went.
int pressesWhileHolding(WindowsRoot& root, LoopProgram& program, int frames, bool untilRepeated) {
    const std::size_t mark = program.log.size();
    auto presses = [&] {
        int n = 0;
        for (const std::string& line : program.since(mark)) {
            const std::string flags = zFlagsOf(line);
            n += !flags.empty() && flags[1] == '1';
        }
        return n;
    };
    {
        HeldKey z(XK_z);
        if (!z.held || !runUntilZ(root, program, [](const std::string& f) { return f[1] == '1'; }))
            return -1;
        for (int frame = 0; frame < 1000; ++frame) {
            if (frame >= frames && (!untilRepeated || presses() > 1))
                break;
            sf::sleep(sf::milliseconds(5));
            root.frame();
        }
    }
    if (!runUntilZ(root, program, [](const std::string& f) { return f[0] == '0' && f[2] == '1'; }))
        return -1;
    return presses();
}

// With the server repeating a held key quickly, the loop still reports one press, because
// key repeat is off once the loop runs. The same hold with repeat switched back on must
// give several presses, or the first half would prove nothing on this server.
TEST_F(RealInput, HeldKeyIsPressedOnceAlthoughTheServerRepeatsIt) {
    int presses = 0, repeatedPresses = 0;
    ASSERT_TRUE(setAutoRepeat({20, 10}));
    const bool focused = runWithFocus([&](LoopProgram& program, WindowsRoot& root) {
        presses = pressesWhileHolding(root, program, 60, false);
        desktopWindow(program).setKeyRepeatEnabled(true);
        repeatedPresses = pressesWhileHolding(root, program, 0, true);
    });
    ASSERT_TRUE(focused);
    EXPECT_EQ(presses, 1);
    EXPECT_GT(repeatedPresses, 1) << "the server did not repeat the held key";
}

// The first frame after begin polls nothing: a key already waiting when begin returns is
// first seen by a frame of the loop.
TEST_F(RealInput, FirstFrameLeavesWaitingEventsToTheLoop) {
    std::unique_ptr<HeldKey> z;
    std::string firstUpdate;
    bool arrived = false;
    const bool focused = runWithFocus(
        [&](LoopProgram& program, WindowsRoot& root) {
            firstUpdate = program.since(1)[1];
            arrived = z && z->held && framesUntilUpdateSees(root, program, "Z 110") > 0;
            z.reset();
        },
        [&](LoopProgram& program) {
            focusWindow(*program.window, [&] {
                sf::Event ignored;
                while (desktopWindow(program).pollEvent(ignored)) {
                }
            });
            z.reset();
            z = std::make_unique<HeldKey>(XK_z);
        });
    ASSERT_TRUE(focused);
    EXPECT_EQ(firstUpdate, "update Z 000");
    EXPECT_TRUE(arrived);
}

TEST_F(RealInput, ClosingTheWindowEndsSceneThenProgramOnce) {
    LoopProgram program;
    program.onBegin = [&] {
        program.pendingScene = std::make_unique<LoggingScene>(&program, "A", program.log);
    };
    WindowsRoot root;
    root.start(&program);
    ASSERT_TRUE(root.frame());

    ASSERT_TRUE(closeWindow(windowIdOf(*program.window)));
    const std::size_t mark = program.log.size();
    const int ran = runUntilStopped(root, kWaitFrames);
    const Log after = program.since(mark);
    ASSERT_LT(ran, kWaitFrames) << "the close request never arrived";
    ASSERT_GE(after.size(), 2u);
    EXPECT_EQ(Log(after.end() - 2, after.end()), (Log{"A.end", "end"}));
    EXPECT_EQ(countOf(program.log, "A.end"), 1);
    EXPECT_EQ(countOf(program.log, "end"), 1);
    EXPECT_EQ(countOf(program.log, "A.destroyed"), 0); // a closed-on scene is only ended
    // Every frame before the close was complete; the closing frame ran nothing else.
    EXPECT_EQ(after.size(), 2u + 5u * static_cast<std::size_t>(ran - 1));
    EXPECT_FALSE(program.window->isOpen());
}

TEST_F(RealInput, CloseDuringBeginIsSeenByTheFirstLoopFrame) {
    LoopProgram program;
    program.onBegin = [&] { ASSERT_TRUE(closeWindow(windowIdOf(*program.window))); };
    WindowsRoot root;
    root.start(&program);
    // The first frame still ran in full.
    EXPECT_EQ(program.log.size(), 4u);
    EXPECT_LT(runUntilStopped(root, kWaitFrames), kWaitFrames);
    EXPECT_EQ(program.log.back(), "end");
    EXPECT_EQ(countOf(program.log, "end"), 1);
}

// The whole run as the entry point makes it: start-up, then the loop until the window
// is closed, then back with 0.
TEST_F(RealInput, RunReturnsOnceTheWindowIsClosed) {
    LoopProgram program;
    program.onBegin = [&] {
        program.pendingScene = std::make_unique<LoggingScene>(&program, "A", program.log);
    };
    program.onRender = [&] {
        if (program.frames == 3)
            closeWindow(windowIdOf(*program.window));
    };
    WindowsRoot root;
    EXPECT_EQ(root.run(&program), 0);
    EXPECT_EQ(root.program, &program);
    ASSERT_GE(program.log.size(), 3u);
    EXPECT_EQ(Log(program.log.end() - 2, program.log.end()), (Log{"A.end", "end"}));
    EXPECT_GE(program.frames, 3);
    EXPECT_FALSE(program.window->isOpen());
}

} // namespace
