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
