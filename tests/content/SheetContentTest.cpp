#include "SheetLayout.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The sheet the build generated from assets/sprites, as the game loads it.
class GeneratedSheet : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        int w = 0, h = 0, channels = 0;
        const std::string path = std::string(TQ_BINARY_DIR) + "/res/ostrel.png";
        if (stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4)) {
            width = w;
            height = h;
            pixels.assign(data, data + static_cast<std::size_t>(w) * h * 4);
            stbi_image_free(data);
        }
    }

    static int alphaAt(int x, int y) {
        return pixels[(static_cast<std::size_t>(y) * width + x) * 4 + 3];
    }

    static int inked(const SheetRect& r) {
        int n = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                n += alphaAt(x, y) != 0;
        return n;
    }

    static int differing(const SheetRect& a, const SheetRect& b) {
        int n = 0;
        for (int y = 0; y < a.h; ++y)
            for (int x = 0; x < a.w; ++x)
                n += alphaAt(a.x + x, a.y + y) != alphaAt(b.x + x, b.y + y);
        return n;
    }

    void SetUp() override {
        ASSERT_EQ(pixels.size(), 1024u * 1024u * 4u) << "res/ostrel.png missing or not 1024 x 1024";
    }

    static inline int width = 0;
    static inline int height = 0;
    static inline std::vector<std::uint8_t> pixels;
};

TEST_F(GeneratedSheet, EveryFrameTheGameDrawsHoldsAPicture) {
    for (const SheetEntry& e : SheetLayout::entries()) {
        for (std::size_t v = 0; v < e.rects.size(); ++v) {
            for (std::size_t f = 0; f < e.rects[v].size(); ++f)
                EXPECT_GT(inked(e.rects[v][f]), 0)
                    << e.name << " variant " << v << " frame " << f << " is empty";
        }
    }
}

TEST_F(GeneratedSheet, EveryCharacterOfTheFontHasAGlyphInAllThreeFonts) {
    const std::string characters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789().,:;!?-+=~\"'/@$&";
    const SheetEntry* font = SheetLayout::find("spr_font");
    ASSERT_NE(font, nullptr);
    for (char c : characters) {
        const int frame = SheetLayout::fontFrame(c);
        ASSERT_GE(frame, 0) << c;
        EXPECT_FALSE(SheetLayout::isNoiseFrame(frame)) << c;
        for (int f = 0; f < SheetLayout::variantCount; ++f)
            EXPECT_GT(
                inked(font->rects[static_cast<std::size_t>(f)][static_cast<std::size_t>(frame)]), 8)
                << "'" << c << "' in font " << f;
    }
    EXPECT_EQ(SheetLayout::fontFrame(' '), -1);
    EXPECT_EQ(SheetLayout::fontFrame('^'), -1);
}

TEST_F(GeneratedSheet, NothingIsDrawnOutsideTheLayout) {
    std::vector<bool> used(static_cast<std::size_t>(width) * height, false);
    for (const SheetEntry& e : SheetLayout::entries())
        for (const auto& variant : e.rects)
            for (const SheetRect& r : variant)
                for (int y = r.y; y < r.y + r.h; ++y)
                    for (int x = r.x; x < r.x + r.w; ++x)
                        used[static_cast<std::size_t>(y) * width + x] = true;
    int stray = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (!used[static_cast<std::size_t>(y) * width + x] && alphaAt(x, y) != 0 && stray++ < 5)
                ADD_FAILURE() << "ink outside every rectangle at " << x << ", " << y;
    EXPECT_EQ(stray, 0);
}

// The variants of a drawing are the same picture with a pixel of boil; a frame that
// differs wholesale means a picture landed in the wrong rectangle.
TEST_F(GeneratedSheet, VariantsAreTheSameDrawingBoiled) {
    for (const SheetEntry& e : SheetLayout::entries()) {
        if (e.name == "spr_tile[27]" || e.name == "spr_tile[41]")
            continue; // water and the stars move for real from frame to frame
        for (std::size_t f = 0; f < e.rects[0].size(); ++f) {
            const int ink = inked(e.rects[0][f]);
            for (std::size_t v = 1; v < e.rects.size(); ++v)
                EXPECT_LE(differing(e.rects[0][f], e.rects[v][f]), ink / 4 + 8)
                    << e.name << " frame " << f << " variant " << v;
        }
    }
}

// The world is drawn over the backdrop's middle, so that part must stay a faint floor.
TEST_F(GeneratedSheet, BackdropLeavesThePlayFieldFaint) {
    const SheetEntry* backdrop = SheetLayout::find("spr_backdrop");
    ASSERT_NE(backdrop, nullptr);
    for (const auto& variant : backdrop->rects) {
        const SheetRect& r = variant[0];
        long coverage = 0;
        for (int y = r.y + 16; y < r.y + 16 + 288; ++y)
            for (int x = r.x + 16; x < r.x + 16 + 288; ++x)
                coverage += alphaAt(x, y);
        EXPECT_LT(coverage / (288.0 * 288.0 * 255.0), 0.03);
        EXPECT_GT(inked({r.x, r.y, r.w, 16}), 0) << "no border above the play field";
    }
}

// Walkable ground must never look like a wall: the floor tiles (grass, planks) carry far
// less ink than any tile that blocks the way around it. The hatch, walkable too, is meant
// to catch the eye (it marks a way out), and has a rule of its own below.
TEST_F(GeneratedSheet, FloorsCarryFarLessInkThanWalls) {
    const auto coverage = [](const char* name) {
        const SheetEntry* e = SheetLayout::find(name);
        EXPECT_NE(e, nullptr) << name;
        if (!e)
            return 0L;
        const SheetRect& r = e->rects[0][0];
        long sum = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                sum += alphaAt(x, y);
        return sum;
    };
    long faintestWall = -1;
    for (const char* wall : {"spr_tile[1]", "spr_tile[6]", "spr_tile[7]", "spr_tile[26]",
                             "spr_tile[29]", "spr_tile[16]"}) {
        const long ink = coverage(wall);
        if (faintestWall < 0 || ink < faintestWall)
            faintestWall = ink;
    }
    for (const char* floor : {"spr_tile[31]", "spr_tile[38]"})
        EXPECT_LT(coverage(floor) * 3, faintestWall) << floor;
}

// A door inside a room is never drawn; the hatch under it is all that tells a player it is
// there, so it must stand out from the plank floor around it in every variant: more than
// a quarter of the cell's pixels differ, and it carries more ink than the planks do.
TEST_F(GeneratedSheet, TheHatchStandsOutFromThePlanks) {
    constexpr int kMinDifferingPixels = 32 * 32 / 4;
    const SheetEntry* hatch = SheetLayout::find("spr_tile[37]");
    const SheetEntry* planks = SheetLayout::find("spr_tile[38]");
    ASSERT_NE(hatch, nullptr);
    ASSERT_NE(planks, nullptr);
    for (std::size_t v = 0; v < hatch->rects.size(); ++v) {
        for (std::size_t w = 0; w < planks->rects.size(); ++w) {
            EXPECT_GT(differing(hatch->rects[v][0], planks->rects[w][0]), kMinDifferingPixels)
                << "hatch variant " << v << " against planks variant " << w;
        }
        EXPECT_GT(inked(hatch->rects[v][0]), inked(planks->rects[v][0])) << "variant " << v;
    }
}

// The planks read as a floor of boards, in a castle and in any room an author floors
// with them: long boards from edge to edge of the cell, their seams running across it
// whole, and no board ending inside the cell, so no staggered joints that would make
// courses of brick of them.
TEST_F(GeneratedSheet, PlanksAreLongBoardsWithoutJoints) {
    const SheetEntry* planks = SheetLayout::find("spr_tile[38]");
    ASSERT_NE(planks, nullptr);
    for (std::size_t v = 0; v < planks->rects.size(); ++v) {
        const SheetRect& r = planks->rects[v][0];
        const auto inkedAt = [&](int x, int y) { return alphaAt(r.x + x, r.y + y) > 0; };
        std::vector<int> seams;
        for (int y = 0; y < r.h; ++y) {
            int across = 0;
            for (int x = 0; x < r.w; ++x)
                across += inkedAt(x, y);
            if (across * 10 >= r.w * 9)
                seams.push_back(y);
        }
        // Seams two pixels thick at the sheet's scale: one seam per pair of rows.
        std::vector<int> seamStarts;
        for (int y : seams) {
            if (seamStarts.empty() || y > seamStarts.back() + 1)
                seamStarts.push_back(y);
        }
        EXPECT_GE(seamStarts.size(), 3u) << "variant " << v;
        for (std::size_t i = 0; i + 1 < seamStarts.size(); ++i) {
            const int top = seamStarts[i] + 2;
            const int bottom = seamStarts[i + 1];
            for (int x = 0; x < r.w; ++x) {
                bool joint = bottom > top;
                for (int y = top; y < bottom && joint; ++y)
                    joint = inkedAt(x, y);
                EXPECT_FALSE(joint) << "variant " << v << ": a board ends at column " << x
                                    << " between rows " << top << " and " << bottom;
            }
        }
    }
}

struct KnownRect {
    const char* name;
    int variant;
    int frame;
    SheetRect rect;
};

// Rectangles the game's catalogue is known to cut: font 2 frame 83, font 1 frame 0,
// the last grid cell and the crown.
const KnownRect knownRects[] = {
    {"spr_font", 2, 83, {432, 128, 16, 16}},    {"spr_font", 1, 0, {0, 48, 16, 16}},
    {"spr_tile[43]", 2, 0, {256, 496, 32, 32}}, {"spr_crown", 1, 0, {416, 464, 32, 32}},
    {"spr_ending", 2, 0, {0, 704, 288, 176}},   {"spr_sidepanel", 1, 0, {544, 112, 160, 112}},
};

TEST(SheetLayoutTable, MatchesTheRectanglesTheGameCuts) {
    for (const KnownRect& k : knownRects) {
        const SheetEntry* e = SheetLayout::find(k.name);
        ASSERT_NE(e, nullptr) << k.name;
        const SheetRect& r =
            e->rects[static_cast<std::size_t>(k.variant)][static_cast<std::size_t>(k.frame)];
        EXPECT_EQ(r.x, k.rect.x) << k.name;
        EXPECT_EQ(r.y, k.rect.y) << k.name;
        EXPECT_EQ(r.w, k.rect.w) << k.name;
        EXPECT_EQ(r.h, k.rect.h) << k.name;
    }
    EXPECT_EQ(SheetLayout::find("spr_tile[32]"), nullptr) << "id 32 is drawn with spr_lock";
    EXPECT_EQ(SheetLayout::find("spr_tile[10]"), nullptr);
}

} // namespace
