// Calm colours in the real program, measured with the flash meter on what the window
// shows after each frame: a view full of one kind of wall flashes and changes all at once
// in normal colours, and neither in calm colours; a walk over patterned ground flashes only
// in normal colours. And the title tells of C before anything flickers.
#include "FlashMeter.h"
#include "GameWorld.h"

#include "TorvaFramework/KeyCodes.h"
#include "TorvaFramework/KeyboardInput.h"
#include "TorvaFramework/platform/desktop/WindowsRoot.h"
#include "TorvaFramework/render/GL.h"
#include "TorvaFramework/render/RenderBuffer.h"
#include "game/CalmMode.h"
#include "game/GameState.h"
#include "game/scTarvikRoom.h"
#include "game/tarvikprogram.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 320;
constexpr FlashArea kPlayField = {16, 16, 288, 288};

// A room of `size` x `size` cells all of one tile (tileset cell tx, ty), the player at
// cell (4, 4).
std::string roomOf(int size, int tx, int ty) {
    std::ostringstream room;
    room << "<level width=\"" << 32 * size << "\" height=\"" << 32 * size
         << "\" song=\"townsong\">\n"
         << "  <Entities><Tarvik x=\"128\" y=\"128\"/></Entities>\n  <Tiles>\n";
    for (int r = 0; r < size; ++r)
        for (int c = 0; c < size; ++c)
            room << "    <tile x=\"" << c << "\" y=\"" << r << "\" tx=\"" << tx << "\" ty=\"" << ty
                 << "\"/>\n";
    room << "  </Tiles>\n</level>\n";
    return room.str();
}

class CalmColours : public ::testing::Test {
  protected:
    CalmColours() {
        freshGame();
        dir.writeRoom("rm_town", roomOf(9, 6, 0)); // all brick wall
    }
    ~CalmColours() override { setCalmMode(false); }

    void press(int code) {
        theKeyboard->keyPressed[code] = 1;
        frames(1);
    }
    void hold(int code, bool down) { theKeyboard->handleKeyEvent(code, down); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(root.frame());
    }
    // The game's image as the window shows it: over black, top row first.
    std::vector<std::uint8_t> image() {
        std::vector<std::uint8_t> raw(kWidth * kHeight * 4);
        const RenderBuffer* source = shownImage ? shownImage : frameImage;
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, source->framebufferName);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, source->height - kHeight, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE,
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
    startGame(root);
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

// Walking scrolls the view four pixels a frame, so patterned ground slides under every
// pixel: in normal colours that alone flashes far more than three times a second. In calm
// colours the window shows the picture renewed every sixth frame.
TEST_F(CalmColours, AWalkOverPatternedGroundStaysUnderThreeFlashesInCalmColours) {
    dir.writeRoom("rm_town", roomOf(24, 8, 0)); // grass tufts, walkable
    startGame(root);
    press(Torva::KeyZ);
    press(Torva::KeyZ);
    ASSERT_TRUE(gameStarted);
    frames(5);
    hold(Torva::KeyRight, true);
    const FlashReport normal = measure(90);
    hold(Torva::KeyRight, false);
    press(Torva::KeyC);
    frames(12);
    hold(Torva::KeyLeft, true);
    const FlashReport calm = measure(90);
    hold(Torva::KeyLeft, false);

    EXPECT_GT(normal.worstFlashes, FlashMeter::kFlashLimit);
    EXPECT_LE(calm.worstFlashes, 2) << "at (" << calm.worstX << ", " << calm.worstY << ")";
}

TEST_F(CalmColours, TheTitleTellsOfCBeforeTheFirstChangeOfColour) {
    startGame(root);
    // The first frame fills the colour tables; the first change comes three frames later.
    const std::vector<std::uint8_t> first = image();
    EXPECT_GT(litIn(first, 320, 288, 160, 32), 60) << "the hint beneath the prompt";
    press(Torva::KeyZ);
    press(Torva::KeyZ);
    ASSERT_TRUE(gameStarted);
    frames(20);
    EXPECT_EQ(0, litIn(image(), 320, 288, 160, 32)) << "no hint once the game has started";
}

// Calm colours change a thing at a time: every cell of a house (roof, walls, window and
// door, drawn in one colour index) shows the same colour and the same frame at every
// frame, and so does a fence; a long wall still changes a part at a time.
TEST(CalmThings, AHouseOrAFenceNeverShowsTwoColoursAtOnce) {
    struct Thing {
        const char* name;
        std::vector<std::pair<int, int>> cells; // column, row
    };
    const char* const map[] = {
        "#########",  // a brick wall round three sides, longer than any thing
        "#,,,,,,,,",  //
        "#/^^\\,,,,", // a house: roof, then walls, window and door
        "#HwDH,ff,",  //    and a fence beside it, apart from the house
        "#,,,,,,,,",  //
        "#,,,,,,,,",  //
        "#,,,,,,,,",  //
        "#,,,,,,,,",  //
        "#########",  //
    };
    const std::map<char, int> ids = {{'#', 1},  {',', 31}, {'/', 17}, {'^', 18}, {'\\', 19},
                                     {'H', 16}, {'w', 20}, {'D', 21}, {'f', 22}};
    scTarvikRoom room(nullptr, "rm_calm", "");
    room.widthTiles = 9;
    room.heightTiles = 9;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            room.tile(r, c) = ids.at(map[r][c]);
    for (int k = 0; k < 4; ++k)
        room.palette[k] = 0xFF000000u | (0x404040u * static_cast<std::uint32_t>(k + 1));
    const std::vector<Thing> things = {
        {"house", {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {1, 3}, {2, 3}, {3, 3}, {4, 3}}},
        {"fence", {{6, 3}, {7, 3}}},
    };
    std::srand(3);
    CalmFlicker flicker;
    int wallSplit = 0; // frames in which the top wall showed two colours
    for (int frame = 0; frame < 600; ++frame) {
        flicker.advance(room);
        for (const Thing& thing : things) {
            const auto [c0, r0] = thing.cells.front();
            const std::int32_t index = tileColourIndex(room.tile(r0, c0));
            for (const auto& [c, r] : thing.cells) {
                ASSERT_EQ(index, tileColourIndex(room.tile(r, c))) << thing.name;
                ASSERT_EQ(flicker.tileColour(index, c0, r0), flicker.tileColour(index, c, r))
                    << thing.name << " cell " << c << ", " << r << " at frame " << frame;
                ASSERT_EQ(flicker.tileFrame(c0, r0), flicker.tileFrame(c, r))
                    << thing.name << " cell " << c << ", " << r << " at frame " << frame;
            }
        }
        const std::int32_t brick = tileColourIndex(1);
        for (int c = 1; c < 9; ++c)
            if (flicker.tileColour(brick, c, 0) != flicker.tileColour(brick, 0, 0)) {
                ++wallSplit;
                break;
            }
    }
    EXPECT_GT(wallSplit, 0) << "a wall longer than a thing changes a block at a time";
}
