// Calm colours in the real program, measured with the flash meter on the game's image
// after each frame: a view full of one kind of wall flashes and changes all at once in
// normal colours, and neither in calm colours. And the title tells of C before anything
// flickers.
#include "FlashMeter.h"
#include "GameWorld.h"

#include "TorvaFramework/KeyCodes.h"
#include "TorvaFramework/KeyboardInput.h"
#include "TorvaFramework/WindowsRoot.h"
#include "TorvaFramework/render/GL.h"
#include "TorvaFramework/render/RenderBuffer.h"
#include "game/CalmMode.h"
#include "game/GameState.h"
#include "game/tarvikprogram.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 320;
constexpr FlashArea kPlayField = {16, 16, 288, 288};

// A 9 x 9 room of brick wall, every cell, the player in the middle.
std::string wallRoom() {
    std::ostringstream room;
    room << "<level width=\"288\" height=\"288\" song=\"townsong\">\n"
         << "  <Entities><Tarvik x=\"128\" y=\"128\"/></Entities>\n  <Tiles>\n";
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            room << "    <tile x=\"" << c << "\" y=\"" << r << "\" tx=\"6\" ty=\"0\"/>\n";
    room << "  </Tiles>\n</level>\n";
    return room.str();
}

class CalmColours : public ::testing::Test {
  protected:
    CalmColours() { dir.writeRoom("rm_town", wallRoom()); }
    ~CalmColours() override { setCalmMode(false); }

    void press(int code) {
        theKeyboard->keyPressed[code] = 1;
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(root.frame());
    }
    // The game's image as the window shows it: over black, top row first.
    std::vector<std::uint8_t> image() {
        std::vector<std::uint8_t> raw(kWidth * kHeight * 4);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, frameImage->framebufferName);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, frameImage->height - kHeight, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                     raw.data());
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        std::vector<std::uint8_t> shown(raw.size());
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const std::uint8_t* in = &raw[((kHeight - 1 - y) * kWidth + x) * 4];
                std::uint8_t* out = &shown[(y * kWidth + x) * 4];
                for (int c = 0; c < 3; ++c)
                    out[c] = static_cast<std::uint8_t>(in[c] * in[3] / 255);
                out[3] = 255;
            }
        return shown;
    }
    FlashReport measure(int count) {
        FlashMeter meter(kWidth, kHeight, 30);
        meter.setArea(kPlayField);
        for (int i = 0; i < count; ++i) {
            frames(1);
            meter.addFrame(image().data(), 4);
        }
        return meter.report();
    }
    // Lit pixels of the image in the rectangle.
    int litIn(const std::vector<std::uint8_t>& shown, int x0, int y0, int w, int h) {
        int lit = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                const std::uint8_t* p = &shown[(y * kWidth + x) * 4];
                lit += p[0] > 96 || p[1] > 96 || p[2] > 96;
            }
        return lit;
    }

    MessageRecorder messages;
    GameDir dir;
    WindowsRoot root;
};

} // namespace

TEST_F(CalmColours, AWallOfOneKindFlashesInNormalColoursAndNotInCalmOnes) {
    root.start(getProgram());
    std::srand(7);      // the program seeded rand from the clock
    press(Torva::KeyZ); // completes the typed prompt
    press(Torva::KeyZ); // closes it: the world shows
    ASSERT_TRUE(gameStarted);
    frames(10);
    const FlashReport normal = measure(90);
    press(Torva::KeyC);
    ASSERT_TRUE(calmMode());
    frames(12);
    const FlashReport calm = measure(90);

    EXPECT_GT(normal.worstFlashes, FlashMeter::kFlashLimit);
    EXPECT_EQ(0.0, calm.shareOverThree);
    EXPECT_LE(calm.worstFlashes, FlashMeter::kFlashLimit)
        << "at (" << calm.worstX << ", " << calm.worstY << ")";
    // Nothing changes between calm steps (five a second): at most five changes, two whole
    // flashes, in any second.
    EXPECT_LE(calm.worstFlashes, 2);
    // The whole wall takes each new colour at once in normal colours; in calm colours a
    // third of its cells at a time.
    EXPECT_GT(normal.largestTogether, 0.10);
    EXPECT_LT(calm.largestTogether, normal.largestTogether / 2)
        << "normal " << normal.largestTogether << ", calm " << calm.largestTogether;
}

TEST_F(CalmColours, TheTitleTellsOfCBeforeTheFirstChangeOfColour) {
    root.start(getProgram());
    // The first frame fills the colour tables; the first change comes three frames later.
    const std::vector<std::uint8_t> first = image();
    EXPECT_GT(litIn(first, 320, 288, 160, 32), 60) << "the hint beneath the prompt";
    press(Torva::KeyZ);
    press(Torva::KeyZ);
    ASSERT_TRUE(gameStarted);
    frames(20);
    EXPECT_EQ(0, litIn(image(), 320, 288, 160, 32)) << "no hint once the game has started";
}
