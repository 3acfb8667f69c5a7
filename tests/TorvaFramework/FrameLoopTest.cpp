/*
 * Drives the real window loop with a program that logs its calls, and compares the log with the
 * exact order expected. Starting the root already runs begin and one whole frame; each later call
 * of frame() runs one more, so tests mark the log's length and look only at what follows. Other
 * tests read GL state, the pixels the X server shows, or the text printed on standard output.
 */
#include "LoopProgram.h"

#include "GlWindow.h"
#include "StdoutCapture.h"
#include "XDisplay.h"

#include "TorvaFramework/InputHub.h"
#include "TorvaFramework/KeyCodes.h"
#include "TorvaFramework/platform/desktop/DesktopWindow.h"
#include "TorvaFramework/render/GL.h"
#include "TorvaFramework/render/Renderer.h"

#include <SFML/Window/Window.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

using Log = std::vector<std::string>;

const std::string kFullView = "view 0,0,960,640 logical 960x640 gl 0,0,960,640";

// The log line of a render that saw the full view; `keys` is "Z " with three digits for down,
// pressed and released, or "no keyboard".
std::string render(const std::string& keys) {
    return "render " + kFullView + " " + keys;
}

TEST(FrameLoop, WindowIsMadeAsTheGameExpectsBeforeBegin) {
    LoopProgram program;
    std::string title;
    Torva::WindowSize size{};
    sf::ContextSettings settings;
    // Starts at 1 so that the 0 expected below can only have come from the window.
    unsigned limit = 1;
    // Runs inside start(), so finding a window here shows it was made before begin. A failed
    // ASSERT leaves only this lambda; the title then stays empty and the checks after start() fail
    // as well.
    program.onBegin = [&] {
        ASSERT_NE(program.window, nullptr);
        title = windowTitle(windowIdOf(*program.window));
        size = program.window->size();
        limit = program.window->framerateLimit();
        auto* desktop = dynamic_cast<Torva::DesktopWindow*>(program.window.get());
        ASSERT_NE(desktop, nullptr);
        settings = desktop->native().getSettings();
    };
    WindowsRoot root;
    root.start(&program);
    EXPECT_EQ(title, "Vadidu");
    EXPECT_EQ(size.width, 960u);
    EXPECT_EQ(size.height, 640u);
    EXPECT_EQ(limit, 0u) << "unpaced until the program asks for a rate";
    // Folds the version into one number to compare: 2.0 gives 20, 2.1 gives 21.
    EXPECT_GE(settings.majorVersion * 10 + settings.minorVersion, 20u);
}

TEST(FrameLoop, StartLeavesTheFixedGlState) {
    // The GL queries below need a current context, so the window must live until the end of the
    // test.
    GlWindow window;
    const struct {
        GLenum cap;
        const char* name;
    } enabled[] = {
        {GL_SCISSOR_TEST, "scissor test"},
        {GL_TEXTURE_2D, "2D textures"},
        {GL_BLEND, "blending"},
        {GL_VERTEX_ARRAY, "vertex array"},
        {GL_TEXTURE_COORD_ARRAY, "texcoord array"},
        {GL_COLOR_ARRAY, "colour array"},
    };
    for (const auto& e : enabled)
        EXPECT_TRUE(glIsEnabled(e.cap)) << e.name;
    GLint src = 0, dst = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &src);
    glGetIntegerv(GL_BLEND_DST_RGB, &dst);
    EXPECT_EQ(src, GL_SRC_ALPHA);
    EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 960);
    EXPECT_EQ(viewport[3], 640);
}

TEST(FrameLoop, BeginFirstFrameThenOneUpdateAndRenderPerFrame) {
    LoopProgram program;
    WindowsRoot root;
    root.start(&program);
    // start() itself runs the first frame, so its input, update and render directly follow begin.
    EXPECT_EQ(program.log, (Log{"begin", "input", "update Z 000", render("Z 000")}));

    for (int frame = 0; frame < 3; ++frame) {
        const std::size_t mark = program.log.size();
        ASSERT_TRUE(root.frame());
        // render saw the full window although the previous render left a smaller view.
        EXPECT_EQ(program.since(mark), (Log{"input", "update Z 000", render("Z 000")}));
    }
}

// The colour the X server shows at (x, y) of the window, 0xRRGGBB: what the player sees
// after presentation, unlike a read of GL's own buffers. -1 when it cannot be read.
long shownAt(Torva::Window& window, int x, int y) {
    const std::vector<unsigned long> pixel = grabWindow(windowIdOf(window), x, y, 1, 1);
    return pixel.empty() ? -1 : static_cast<long>(pixel[0]);
}

// What render drew is what the window shows once the frame is over, and not before. Read
// on an X server of the test's own, where no other window can cover it.
TEST(FrameLoop, FrameIsPresentedAfterRender) {
    // Declared before the program and the root so that it is destroyed after them, and the display
    // outlives the window opened on it.
    PrivateDisplay display;
    ASSERT_TRUE(display.ok()) << "could not start Xvfb";
    const long colours[] = {0xFF0000, 0x0000FF, 0xFFFF00};
    LoopProgram program;
    std::vector<long> shownDuringRender;
    program.onRender = [&] {
        // Taken before this frame draws, so it must still be the previous frame's colour.
        shownDuringRender.push_back(shownAt(*program.window, 20, 20));
        const long c = colours[program.frames % 3];
        // Splits 0xRRGGBB into the 0..1 parts GL takes: 0xFFFF00 gives 1, 1, 0.
        glClearColor((c >> 16) / 255.f, (c >> 8 & 0xFF) / 255.f, (c & 0xFF) / 255.f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    };
    WindowsRoot root;
    root.start(&program);
    for (int frame = 0; frame < 3; ++frame) {
        // The frame counter has not moved since the last render, so it still picks the colour that
        // render used.
        const long shown = shownAt(*program.window, 20, 20);
        EXPECT_EQ(shown, colours[program.frames % 3]) << "after frame " << program.frames;
        ASSERT_TRUE(root.frame());
        EXPECT_EQ(shownDuringRender.back(), shown) << "during frame " << program.frames;
    }
}

// Events applied between frames are seen by exactly one update and render, then cleared.
TEST(FrameLoop, KeyFlagsLastOneFrame) {
    constexpr bool kDown = true;
    constexpr bool kUp = false;
    // The steps build on one another, as the key's state carries over. Down and up within one
    // frame give 011: not held at the end, yet both edges seen. Up then down gives 111, and the
    // next frame without events keeps only the held digit, 100.
    const struct {
        std::vector<bool> events; // applied to Z before the frame
        const char* seen;         // Z down, pressed, released during the frame
    } steps[] = {
        {{kDown, kUp}, "Z 011"}, {{}, "Z 000"},           {{kDown}, "Z 110"},
        {{}, "Z 100"},           {{}, "Z 100"},           {{kUp}, "Z 001"},
        {{}, "Z 000"},           {{kUp, kDown}, "Z 111"}, {{}, "Z 100"},
    };
    LoopProgram program;
    WindowsRoot root;
    root.start(&program);
    Torva::KeyboardInput& keyboard = *program.input->keyboard;
    int step = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << "step " << step++);
        for (bool down : s.events)
            keyboard.handleKeyEvent(Torva::KeyZ, down);
        const std::size_t mark = program.log.size();
        ASSERT_TRUE(root.frame());
        EXPECT_EQ(program.since(mark),
                  (Log{"input", std::string("update ") + s.seen, render(s.seen)}));
        // Checked over the whole arrays, not just Z: once a frame is over no key may keep an edge
        // flag.
        EXPECT_EQ(std::count(std::begin(keyboard.keyPressed), std::end(keyboard.keyPressed), 1), 0);
        EXPECT_EQ(std::count(std::begin(keyboard.keyReleased), std::end(keyboard.keyReleased), 1),
                  0);
    }
}

TEST(FrameLoop, WithoutAnInitialisedKeyboardTheInputStepsAreSkipped) {
    // The first case runs without a keyboard, the second with one that is not initialised; neither
    // logs an "input" step.
    const struct {
        LoopProgram::Options options;
        Log frame;
    } cases[] = {
        {{true, false, false}, {"update no keyboard", render("no keyboard")}},
        {{true, true, false}, {"update Z 000", render("Z 000")}},
    };
    for (const auto& c : cases) {
        LoopProgram program(c.options);
        WindowsRoot root;
        root.start(&program);
        if (program.input) {
            // Not initialised: handing it an event must change nothing either.
            program.input->keyboard->handleKeyEvent(Torva::KeyZ, true);
        }
        const std::size_t mark = program.log.size();
        // Two frames, so an event that was wrongly kept would show in either of them.
        ASSERT_TRUE(root.frame());
        ASSERT_TRUE(root.frame());
        Log twice = c.frame;
        twice.insert(twice.end(), c.frame.begin(), c.frame.end());
        EXPECT_EQ(program.since(mark), twice);
    }
}

TEST(FrameLoop, SceneRequestedDuringRenderTakesOverNextFrame) {
    LoopProgram program;
    // Requested in begin, the scene is taken up by the first frame, within start().
    program.onBegin = [&] {
        program.pendingScene = std::make_unique<LoggingScene>(&program, "A", program.log);
    };
    program.onRender = [&] {
        // The count includes the frame run by start(), so 2 is the first call of frame() below,
        // and the change shows in the second.
        if (program.frames == 2)
            program.pendingScene = std::make_unique<LoggingScene>(&program, "B", program.log);
    };
    WindowsRoot root;
    const std::string startOutput = traceOf([&] { root.start(&program); });
    // Skips the "begin" entry. A new scene begins after the program's update and is drawn in that
    // same frame, but gets no update of its own until the next.
    EXPECT_EQ(program.since(1),
              (Log{"input", "update Z 000", "A.begin", render("Z 000"), "A.draw"}));
    EXPECT_NE(startOutput.find("NEW SCENE!\n"), std::string::npos);

    std::size_t mark = program.log.size();
    ASSERT_TRUE(root.frame());
    EXPECT_EQ(program.since(mark),
              (Log{"input", "update Z 000", "A.update", render("Z 000"), "A.draw"}));

    mark = program.log.size();
    bool goesOn = false;
    // The frame's result is carried out through a variable because traceOf returns the printed
    // text.
    EXPECT_EQ(traceOf([&] { goesOn = root.frame(); }), "NEW SCENE!\n");
    ASSERT_TRUE(goesOn);
    // The old scene still gets its update, then is ended and destroyed before the new one begins,
    // so the two are not live together.
    EXPECT_EQ(program.since(mark), (Log{"input", "update Z 000", "A.update", "A.end", "A.destroyed",
                                        "B.begin", render("Z 000"), "B.draw"}));
}

TEST(FrameLoop, WithoutARendererTheLoopDiesAtOnce) {
    LoopProgram program({false, true, true});
    WindowsRoot root;
    root.start(&program);
    // The first frame, run by start(), still completes without a renderer; only the next call of
    // frame() stops.
    EXPECT_EQ(program.since(1), (Log{"input", "update Z 000", "render no renderer Z 000"}));

    const std::size_t mark = program.log.size();
    bool goesOn = true;
    // Compares the whole output, so the number in the message has to change here whenever it
    // changes in the loop.
    EXPECT_EQ(traceOf([&] { goesOn = root.frame(); }),
              "FATAL Torva-WindowsRoot:74 -- Program has no Renderer! ... Dying.\n");
    EXPECT_FALSE(goesOn);
    EXPECT_TRUE(program.since(mark).empty()); // no end, no update
}

} // namespace
