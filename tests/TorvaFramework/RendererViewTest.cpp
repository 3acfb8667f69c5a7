/*
 * Checks that the renderer's view, its bound target and its window calls show up in real OpenGL
 * and window state. Apart from the pure arithmetic test of centredPosition, the tests open a
 * GlWindow, drive a Renderer and compare its fields with what GL or the window reports. Target and
 * view are linked: setView turns y over using the height of whichever target is bound at that
 * moment, so a test binds first and sets the view second. Tests that bind a RenderBuffer bind null
 * again before it goes out of scope.
 */
#include "GlWindow.h"
#include "XDisplay.h"

#include "TorvaFramework/Window.h"
#include "TorvaFramework/platform/desktop/DesktopWindow.h"
#include "TorvaFramework/render/GL.h"
#include "TorvaFramework/render/RenderBuffer.h"
#include "TorvaFramework/render/Renderer.h"

#include <SFML/Window/VideoMode.hpp>
#include <SFML/Window/Window.hpp>
#include <gtest/gtest.h>

#include <array>

namespace {

using Box = std::array<GLint, 4>;

// Both queries used here fill four integers: x, y, width and height, with y measured from the
// bottom edge. A query that returns more than four values would write past the array.
Box glBox(GLenum which) {
    Box box{};
    glGetIntegerv(which, box.data());
    return box;
}

TEST(RendererView, NewRendererHasAnEmptyView) {
    GlWindow window;
    // A second renderer on a program that already has one. The zeros are expected from GL as well
    // as from the fields.
    Renderer fresh(&window.program);
    EXPECT_EQ(fresh.width, 0);
    EXPECT_EQ(fresh.height, 0);
    EXPECT_EQ(fresh.title, "");
    EXPECT_EQ(fresh.target, nullptr);
    EXPECT_EQ(glBox(GL_VIEWPORT), (Box{0, 0, 0, 0}));
    EXPECT_EQ(glBox(GL_SCISSOR_BOX), (Box{0, 0, 0, 0}));
}

TEST(RendererView, SetViewFlipsWithTheHeightOfTheBoundTarget) {
    GlWindow window;
    Renderer& renderer = *window.program.renderer;
    // Declared after the window, so it is destroyed first, while the window still exists.
    RenderBuffer buffer;
    // In this order, so the window's height comes back once the buffer is let go.
    const struct {
        bool toBuffer;
        std::array<int, 6> view;
        // The expected y is target height - y - view height. In the 640 high window, 640 - 16 -
        // 288 = 336; in the buffer, 512 high, 512 - 16 - 288 = 208. A view taller than its target
        // goes negative: 512 - 0 - 640 = -128. The logical size, the last two numbers of the view,
        // has no part in it.
        Box gl;
    } cases[] = {
        {false, {0, 0, 960, 640, 480, 320}, {0, 0, 960, 640}},
        {false, {16, 16, 288, 288, 288, 288}, {16, 336, 288, 288}},
        {false, {100, 50, 200, 100, 10, 10}, {100, 490, 200, 100}},
        {true, {0, 0, 480, 320, 480, 320}, {0, 192, 480, 320}},
        {true, {16, 16, 288, 288, 288, 288}, {16, 208, 288, 288}},
        {true, {0, 0, 960, 640, 480, 320}, {0, -128, 960, 640}}, // larger than the target
        {false, {16, 16, 288, 288, 288, 288}, {16, 336, 288, 288}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.toBuffer ? "buffer " : "window ") << c.view[0] << ","
                                        << c.view[1] << "," << c.view[2] << "," << c.view[3]);
        renderer.bindTarget(c.toBuffer ? &buffer : nullptr);
        const auto& v = c.view;
        renderer.setView(v[0], v[1], v[2], v[3], v[4], v[5]);
        EXPECT_EQ((std::array<int, 6>{renderer.viewX, renderer.viewY, renderer.viewWidth,
                                      renderer.viewHeight, renderer.logicalWidth,
                                      renderer.logicalHeight}),
                  c.view);
        EXPECT_EQ(glBox(GL_VIEWPORT), c.gl);
        EXPECT_EQ(glBox(GL_SCISSOR_BOX), c.gl);
        EXPECT_EQ(renderer.target, c.toBuffer ? &buffer : nullptr);
        // Starts at -1 so that a query which writes nothing cannot pass for 0, the window's own
        // framebuffer.
        GLint bound = -1;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
        EXPECT_EQ(bound, c.toBuffer ? GLint(buffer.framebufferName) : 0);
    }
    renderer.bindTarget(nullptr);
}

TEST(RendererView, ResetViewIsTheWholeWindowWhateverTheTarget) {
    GlWindow window;
    Renderer& renderer = *window.program.renderer;
    RenderBuffer buffer;
    // The cast gives both list entries one type, which the loop needs to deduce its list.
    for (RenderBuffer* target : {static_cast<RenderBuffer*>(nullptr), &buffer}) {
        renderer.bindTarget(target);
        // A small view first, so that the reset has every one of the six fields except the
        // origin's flip to prove. With the 512 high buffer bound, flipping a 640 high view would
        // give y = -128, so the expected 0 shows that the bound target's height is not used.
        renderer.setView(16, 16, 288, 288, 144, 144);
        renderer.resetView();
        EXPECT_EQ(renderer.target, target);
        EXPECT_EQ((std::array<int, 6>{renderer.viewX, renderer.viewY, renderer.viewWidth,
                                      renderer.viewHeight, renderer.logicalWidth,
                                      renderer.logicalHeight}),
                  (std::array<int, 6>{0, 0, 960, 640, 960, 640}));
        EXPECT_EQ(glBox(GL_VIEWPORT), (Box{0, 0, 960, 640}));
        EXPECT_EQ(glBox(GL_SCISSOR_BOX), (Box{0, 0, 960, 640}));
    }
    renderer.bindTarget(nullptr);
}

TEST(RendererView, CentredPositionHalvesEachSizeFirst) {
    const struct {
        unsigned w, h, dw, dh;
        int x, y;
    } cases[] = {
        {960, 640, 1920, 1080, 480, 220}, {960, 640, 1366, 768, 203, 64},
        {960, 640, 1280, 1024, 160, 192}, {960, 640, 800, 600, -80, -20}, // larger than the desktop
        {960, 640, 960, 640, 0, 0},       {3, 3, 4, 4, 1, 1},             // 4/2 - 3/2, not (4-3)/2
        {961, 641, 1920, 1080, 480, 220},
    };
    for (const auto& c : cases) {
        // Each size is halved with integer division before subtracting: 1366/2 - 960/2 = 683 - 480
        // = 203, and 961/2 is 480, the same as 960/2. The result has to be signed, as 800/2 -
        // 960/2 = -80.
        const WindowPosition at = centredPosition(c.w, c.h, c.dw, c.dh);
        EXPECT_EQ(at.x, c.x) << c.w << "x" << c.h << " on " << c.dw << "x" << c.dh;
        EXPECT_EQ(at.y, c.y) << c.w << "x" << c.h << " on " << c.dw << "x" << c.dh;
    }
}

TEST(RendererView, WindowOperationsReachTheRealWindow) {
    GlWindow window;
    Renderer& renderer = *window.program.renderer;
    sf::Window& sfWindow = dynamic_cast<Torva::DesktopWindow&>(*window.program.window).native();

    renderer.setTitle("Tarvik's Quest");
    EXPECT_EQ(renderer.title, "Tarvik's Quest");
    ASSERT_TRUE(window.root.frame());
    EXPECT_EQ(windowTitle(windowIdOf(*window.program.window)), "Tarvik's Quest");

    renderer.centreWindow();
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    // Uses the starting size of 960x640, so this check has to stay ahead of the setSize call
    // below.
    const WindowPosition expected = centredPosition(960, 640, desktop.width, desktop.height);
    EXPECT_EQ(sfWindow.getPosition(), sf::Vector2i(expected.x, expected.y));

    // The new size must show in the renderer's fields, in the SFML window and through the Window
    // interface, with no frame run in between.
    renderer.setSize(480, 320);
    EXPECT_EQ(renderer.width, 480);
    EXPECT_EQ(renderer.height, 320);
    EXPECT_EQ(sfWindow.getSize(), sf::Vector2u(480, 320));
    EXPECT_EQ(window.program.window->size().width, 480u);
    EXPECT_EQ(window.program.window->size().height, 320u);
}

} // namespace
