// Events that come through the X server to the root's own polling.
#include "LoopProgram.h"

#include "XServer.h"

#include "TorvaFramework/InputHub.h"
#include "TorvaFramework/KeyCodes.h"

#include <SFML/Window/Event.hpp>
#include <SFML/Window/Window.hpp>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Log = std::vector<std::string>;

// Lets go of a key pressed through XTest whatever happens, so no other test starts with
// Z held down on the shared display.
class HeldKey {
public:
    explicit HeldKey(unsigned long keysym) : key(keysym), held(sendKeyThroughX(keysym, true)) {}
    ~HeldKey() { release(); }
    void release() {
        if (held)
            sendKeyThroughX(key, false);
        held = false;
    }
    unsigned long key;
    bool held;
};

// Runs frames until the frame's update line is `line`; how many frames that took, or -1.
int framesUntilUpdateSees(WindowsRoot& root, LoopProgram& program, const std::string& line) {
    for (int frame = 1; frame <= 500; ++frame) {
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

TEST(RealInput, KeyThroughTheXServerReachesTheKeyboard) {
    LoopProgram program;
    WindowsRoot root;
    root.start(&program);
    ASSERT_TRUE(focusWindow(*program.window, [&] { root.frame(); }));

    const std::size_t mark = program.log.size();
    HeldKey z(XK_z);
    ASSERT_TRUE(z.held);
    ASSERT_GT(framesUntilUpdateSees(root, program, "Z 110"), 0);
    for (int frame = 0; frame < 5; ++frame)
        ASSERT_TRUE(root.frame());
    EXPECT_TRUE(program.input->keyboard->isDown(Torva::KeyZ));

    z.release();
    ASSERT_GT(framesUntilUpdateSees(root, program, "Z 001"), 0);
    ASSERT_TRUE(root.frame());
    EXPECT_EQ(program.log.back(), "render view 0,0,960,640 logical 960x640 gl 0,0,960,640 Z 000");

    const Log during = program.since(mark);
    EXPECT_EQ(countOf(during, "update Z 110"), 1);
    EXPECT_EQ(countOf(during, "update Z 001"), 1);
    EXPECT_GE(countOf(during, "update Z 100"), 5);
    EXPECT_EQ(program.input->keyboard->typedText, "Z");
}

// The first frame after begin polls nothing: a key already waiting when begin returns is
// first seen by a frame of the loop.
TEST(RealInput, FirstFrameLeavesWaitingEventsToTheLoop) {
    LoopProgram program;
    WindowsRoot root;
    std::unique_ptr<HeldKey> z;
    program.onBegin = [&] {
        ASSERT_TRUE(focusWindow(*program.window, [&] {
            sf::Event ignored;
            while (program.window->pollEvent(ignored)) {
            }
        }));
        z = std::make_unique<HeldKey>(XK_z);
    };
    root.start(&program);
    ASSERT_TRUE(z && z->held);
    EXPECT_EQ(program.since(1)[1], "update Z 000");
    EXPECT_GT(framesUntilUpdateSees(root, program, "Z 110"), 0);
}

TEST(RealInput, ClosingTheWindowEndsSceneThenProgramOnce) {
    LoopProgram program;
    program.onBegin = [&] {
        program.pendingScene = std::make_unique<LoggingScene>(&program, "A", program.log);
    };
    WindowsRoot root;
    root.start(&program);
    ASSERT_TRUE(root.frame());

    ASSERT_TRUE(requestWindowClose(*program.window));
    const std::size_t mark = program.log.size();
    const int ran = runUntilStopped(root, 500);
    const Log after = program.since(mark);
    ASSERT_LT(ran, 500) << "the close request never arrived";
    ASSERT_GE(after.size(), 2u);
    EXPECT_EQ(Log(after.end() - 2, after.end()), (Log{"A.end", "end"}));
    EXPECT_EQ(countOf(program.log, "A.end"), 1);
    EXPECT_EQ(countOf(program.log, "end"), 1);
    EXPECT_EQ(countOf(program.log, "A.destroyed"), 0); // a closed-on scene is only ended
    // Every frame before the close was complete; the closing frame ran nothing else.
    EXPECT_EQ(after.size(), 2u + 5u * static_cast<std::size_t>(ran - 1));
    EXPECT_FALSE(program.window->isOpen());
}

TEST(RealInput, CloseDuringBeginIsSeenByTheFirstLoopFrame) {
    LoopProgram program;
    program.onBegin = [&] { ASSERT_TRUE(requestWindowClose(*program.window)); };
    WindowsRoot root;
    root.start(&program);
    // The first frame still ran in full.
    EXPECT_EQ(program.log.size(), 4u);
    EXPECT_LT(runUntilStopped(root, 500), 500);
    EXPECT_EQ(program.log.back(), "end");
    EXPECT_EQ(countOf(program.log, "end"), 1);
}

} // namespace
