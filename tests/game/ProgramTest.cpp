// The real program under the real root: its start-up and how it composes each frame.
#include "GameWorld.h"

#include "TorvaFramework/InputHub.h"
#include "TorvaFramework/KeyboardInput.h"
#include "TorvaFramework/platform/desktop/WindowsRoot.h"
#include "TorvaFramework/render/GL.h"
#include "TorvaFramework/render/RenderBuffer.h"
#include "TorvaFramework/render/Renderer.h"
#include "TorvaFramework/render/ShaderProgram.h"
#include "TorvaFramework/render/Sprite.h"
#include "game/Assets.h"
#include "game/GameState.h"
#include "game/scTarvikRoom.h"
#include "game/tarvikprogram.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

class Program : public ::testing::Test {
  protected:
    Program() {
        freshGame();
        dir.installRoom("test_walk", "rm_town");
    }

    MessageRecorder messages;
    GameDir dir;
    WindowsRoot root;
};

// Pixel (x, y) of a render buffer's image, top-left origin.
Rgba imagePixel(const RenderBuffer& buffer, int x, int y) {
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, buffer.framebufferName);
    const Rgba p = readPixel(x, buffer.height - 1 - y);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    return p;
}

TEST_F(Program, StartUpTracesItsStepsInOrder) {
    if (ranInAProcessOfItsOwn())
        return;
    const std::string trace = traceOf([&] { startGame(root); });
    const char* const steps[] = {
        "Program::begin()",
        "==========adding attribs\n",
        "==========adding uniform\n",
        "==========generate\n",
        "Shaders are A-OK!",
        "program is ",
        "BINGO! 0\n",
        "BONGO! 0\n",
        "BINGO! 1\n",
        "BONGO! 1\n",
        "occurrences of o in the sentence: The moose likes potatoes: 4\n",
        "source = ",
        "NEW BUFFER: res/getcrown.ogg\n",
        "wrapperID = 0\n",
        "renderbuff ",
        "renderbuff ",
        "NEW SCENE!\n",
    };
    std::size_t at = 0;
    for (const char* step : steps) {
        const std::size_t found = trace.find(step, at);
        ASSERT_NE(found, std::string::npos)
            << "\"" << step << "\" after position " << at << " of:\n"
            << trace.substr(0, 3000);
        at = found + 1;
    }
    EXPECT_EQ(trace.find("megashader is null"), std::string::npos);
    EXPECT_EQ(countOf(trace, "renderbuff "), 2);
    EXPECT_EQ(countOf(trace, "wrapperID = "), 39);
    EXPECT_TRUE(messages.messages.empty()) << messages.messages[0].text;
}

TEST_F(Program, BeginSetsUpWindowInputRendererAndTheFirstRoom) {
    startGame(root);
    auto& program = static_cast<tarvikprogram&>(*getProgram());
    ASSERT_NE(program.renderer, nullptr);
    EXPECT_EQ(program.renderer->title, "Tarvik's Quest");
    EXPECT_EQ(program.window->size().width, 960u);
    EXPECT_EQ(program.window->size().height, 640u);
    EXPECT_EQ(program.frameRate, 30u);
    // The real window paces the loop at the program's rate.
    EXPECT_EQ(program.window->framerateLimit(), 30u);
    EXPECT_EQ(theRenderer, program.renderer.get());
    EXPECT_EQ(theKeyboard, program.input->keyboard.get());
    EXPECT_TRUE(theKeyboard->isInitialized());
    EXPECT_EQ(program.shaderProgram, megashader->programName);
    EXPECT_NE(program.shaderProgram, 0u);
    ASSERT_NE(frameImage, nullptr);
    ASSERT_NE(decayImage, nullptr);
    EXPECT_NE(frameImage, decayImage);
    ASSERT_NE(screenSprite, nullptr);
    EXPECT_EQ(screenSprite->width, 480);
    EXPECT_EQ(screenSprite->height, 320);
    EXPECT_EQ(screenSprite->frameCount, 1u);
    EXPECT_EQ(screenSprite->texture, frameImage->texture.get());
    auto* room = dynamic_cast<scTarvikRoom*>(program.currentScene.get());
    ASSERT_NE(room, nullptr) << "the first frame entered the first room";
    EXPECT_EQ(room->name, "rm_town");
    EXPECT_EQ(room->entryDoor, "");
    EXPECT_FALSE(gameStarted);
    EXPECT_TRUE(room->boxOpen) << "the title waits for Z";
}

// Both images start opaque black: the first frame's darkening of the never-drawn frame
// image leaves black of the alpha that two passes over opaque black give.
TEST_F(Program, RenderBuffersStartOpaqueBlack) {
    startGame(root);
    const Rgba p = imagePixel(*decayImage, 470, 310); // nothing in rm_town draws there
    EXPECT_EQ(p.r, 0);
    EXPECT_EQ(p.g, 0);
    EXPECT_EQ(p.b, 0);
    EXPECT_NEAR(p.a, 201, 1);
}

// Paints a 4 x 4 block at (100, 100) of the image in its `paintAt`th frame and nothing
// at any other.
class PaintOnce : public Torva::Scene {
  public:
    PaintOnce(Torva::Program* owner, int frame) : Torva::Scene(owner), paintAt(frame) {}
    void draw() override {
        if (++drawn != paintAt)
            return;
        theRenderer->setView(100, 100, 4, 4, 4, 4);
        glClearColor(1.0f, 0.6f, 0.2f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    int paintAt;
    int drawn = 0;
};

struct Channels {
    double r, g, b, a; // 0..255
};

// One darkening pass as GL blends it: the source at opacity 0.7 over opaque black, the
// same factors for colour and alpha, stored as 8-bit values.
Channels darken(const Channels& c) {
    const double sa = c.a / 255.0 * static_cast<double>(0.7f);
    return {std::round(c.r * sa), std::round(c.g * sa), std::round(c.b * sa),
            std::round(255.0 * (sa * sa + (1.0 - sa)))};
}

TEST_F(Program, WhatIsNotPaintedAgainFadesByTwoPassesAFrame) {
    startGame(root);
    getProgram()->pendingScene = std::make_unique<PaintOnce>(getProgram(), 1);
    ASSERT_TRUE(root.frame());
    Channels expected{255, 153, 51, 255};
    for (int frame = 0; frame < 8; ++frame) {
        const Rgba p = imagePixel(*frameImage, 101, 102);
        EXPECT_NEAR(p.r, expected.r, 2) << "frame " << frame;
        EXPECT_NEAR(p.g, expected.g, 2) << "frame " << frame;
        EXPECT_NEAR(p.b, expected.b, 2) << "frame " << frame;
        EXPECT_NEAR(p.a, expected.a, 2) << "frame " << frame;
        expected = darken(darken(expected));
        ASSERT_TRUE(root.frame());
    }
    EXPECT_LT(expected.r, 20);
}

// What render leaves in the window's back buffer at (x, y), top-left origin: exactly what
// the next presentation shows, read before other windows on the display can cover it.
long shownAt(int x, int y) {
    const Rgba p = readPixel(x, 640 - 1 - y);
    return (static_cast<long>(p.r) << 16) | (p.g << 8) | p.b;
}

// Everything of a frame up to the presentation, as the root does it.
void renderFrame() {
    Torva::Program& program = *getProgram();
    program.input->updateAll();
    program.update();
    program.renderer->resetView();
    program.render();
}

// The window shows the image's 480 x 320 region doubled, over black.
TEST_F(Program, TheWindowShowsTheImageDoubledOverBlack) {
    startGame(root);
    // The title of the first room fades out completely before the block is painted.
    getProgram()->pendingScene = std::make_unique<PaintOnce>(getProgram(), 41);
    for (int frame = 0; frame < 40; ++frame)
        ASSERT_TRUE(root.frame());
    renderFrame();
    EXPECT_EQ(shownAt(203, 204), 0xFF9933);
    EXPECT_EQ(shownAt(200, 200), 0xFF9933);
    EXPECT_EQ(shownAt(207, 207), 0xFF9933);
    // Around it only the last trace of the faded title: 8-bit rounding keeps a value of
    // 1 from ever reaching 0.
    auto dark = [](long rgb) {
        return ((rgb >> 16) & 0xFF) <= 2 && ((rgb >> 8) & 0xFF) <= 2 && (rgb & 0xFF) <= 2;
    };
    EXPECT_TRUE(dark(shownAt(199, 200)));
    EXPECT_TRUE(dark(shownAt(200, 199)));
    EXPECT_TRUE(dark(shownAt(208, 207)));
    EXPECT_TRUE(dark(shownAt(207, 208)));
    EXPECT_TRUE(dark(shownAt(959, 639)));
    getProgram()->window->display();
    theKeyboard->endFrame();

    // A frame later the image is darker and less opaque; the window shows it over black.
    renderFrame();
    const Channels c = darken(darken({255, 153, 51, 255}));
    const long shown = shownAt(203, 204);
    const double sa = c.a / 255.0;
    EXPECT_NEAR((shown >> 16) & 0xFF, c.r * sa, 3);
    EXPECT_NEAR((shown >> 8) & 0xFF, c.g * sa, 3);
    EXPECT_NEAR(shown & 0xFF, c.b * sa, 3);
    getProgram()->window->display();
}

} // namespace
