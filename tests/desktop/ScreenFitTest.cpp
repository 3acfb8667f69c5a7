// Where the 480 x 320 image lands in a window or on a screen.
#include "TorvaFramework/ScreenFit.h"

#include <gtest/gtest.h>

TEST(ScreenFit, LargestWholeScaleCentred) {
    struct FitCase {
        int w, h;
        ScreenFit fit;
    };
    const std::vector<FitCase> cases = {
        {960, 640, {0, 0, 960, 640, 2}}, // the window: doubled, as always
        {1280, 1024, {160, 192, 960, 640, 2}},
        {1920, 1080, {240, 60, 1440, 960, 3}},
        {2560, 1440, {320, 80, 1920, 1280, 4}},
        {3840, 2160, {480, 120, 2880, 1920, 6}},
        {1366, 768, {203, 64, 960, 640, 2}},
        {481, 321, {0, 0, 480, 320, 1}},
        {480, 320, {0, 0, 480, 320, 1}},
        {400, 300, {-40, -10, 480, 320, 1}}, // smaller than the image: never below 1
    };
    for (const FitCase& c : cases) {
        const ScreenFit f = fitImage(c.w, c.h, 480, 320);
        EXPECT_EQ(c.fit.scale, f.scale) << c.w << "x" << c.h;
        EXPECT_EQ(c.fit.x, f.x) << c.w << "x" << c.h;
        EXPECT_EQ(c.fit.y, f.y) << c.w << "x" << c.h;
        EXPECT_EQ(c.fit.width, f.width) << c.w << "x" << c.h;
        EXPECT_EQ(c.fit.height, f.height) << c.w << "x" << c.h;
    }
}

// Filling: the largest factor that fits, fractions allowed, so the picture reaches two
// opposite edges of every screen; at 960 x 640 it is the window's picture, doubled.
TEST(ScreenFit, FillReachesTwoOppositeEdges) {
    struct FitCase {
        int w, h;
        ScreenFit fit;
    };
    const std::vector<FitCase> cases = {
        {960, 640, {0, 0, 960, 640, 2}},       // the window: exactly as sharp
        {1920, 1080, {150, 0, 1620, 1080, 3}}, // 3.375: top to bottom
        {1366, 768, {107, 0, 1152, 768, 2}},   // 2.4
        {1280, 1024, {0, 85, 1280, 853, 2}},   // 2.67: side to side, 853.3 rounded down
        {1440, 900, {45, 0, 1350, 900, 2}},    // 2.8125
        {1280, 800, {40, 0, 1200, 800, 2}},    // 2.5
        {2560, 1440, {200, 0, 2160, 1440, 4}}, // 4.5
        {1024, 768, {0, 43, 1024, 682, 2}},    // 2.13
        {480, 320, {0, 0, 480, 320, 1}},
        {400, 300, {0, 17, 400, 266, 1}}, // smaller than the image: shrunk to fit
    };
    for (const FitCase& c : cases) {
        const ScreenFit f = fitImage(c.w, c.h, 480, 320, ScreenScale::Fill);
        const std::string at = std::to_string(c.w) + "x" + std::to_string(c.h);
        EXPECT_EQ(c.fit.x, f.x) << at;
        EXPECT_EQ(c.fit.y, f.y) << at;
        EXPECT_EQ(c.fit.width, f.width) << at;
        EXPECT_EQ(c.fit.height, f.height) << at;
        EXPECT_EQ(c.fit.scale, f.scale) << at;
        EXPECT_TRUE(f.width == c.w || f.height == c.h) << at << ": reaches two edges";
        EXPECT_LE(f.width, c.w) << at;
        EXPECT_LE(f.height, c.h) << at;
    }
}
