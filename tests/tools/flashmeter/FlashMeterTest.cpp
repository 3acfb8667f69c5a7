// The flash meter on made-up frames: pixels that flash at a known rate, changes too small
// or too bright to count, and areas of a known share changing together.
#include "FlashMeter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 10;
constexpr int kHeight = 10;
constexpr int kFps = 30;

// Grey levels whose relative luminance is known: 0 is 0, 255 is 1, 188 about 0.50,
// 198 about 0.56 and 236 about 0.84.
using Grey = std::function<std::uint8_t(int frame, int x, int y)>;

FlashReport measure(int frames, const Grey& grey) {
    FlashMeter meter(kWidth, kHeight, kFps);
    std::vector<std::uint8_t> rgb(kWidth * kHeight * 3);
    for (int f = 0; f < frames; ++f) {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const std::uint8_t v = grey(f, x, y);
                std::uint8_t* p = &rgb[(y * kWidth + x) * 3];
                p[0] = p[1] = p[2] = v;
            }
        meter.addFrame(rgb.data(), 3);
    }
    return meter.report();
}

// `on` for `period / 2` frames, then `off` as long, starting with `on`.
Grey square(int period, std::uint8_t on, std::uint8_t off) {
    return [=](int f, int, int) { return (f % period) < period / 2 ? on : off; };
}

struct RateCase {
    std::string name;
    int frames;
    Grey grey;
    int worst;
};

} // namespace

TEST(FlashMeter, LuminanceOfThePaletteAndTheGreys) {
    EXPECT_NEAR(0.0, FlashMeter::luminance(0, 0, 0), 1e-6);
    EXPECT_NEAR(1.0, FlashMeter::luminance(255, 255, 255), 1e-5);
    EXPECT_NEAR(0.715, FlashMeter::luminance(0, 255, 0), 0.001);   // green
    EXPECT_NEAR(0.455, FlashMeter::luminance(0, 201, 191), 0.002); // teal
    EXPECT_NEAR(0.285, FlashMeter::luminance(255, 0, 255), 0.001); // magenta
    EXPECT_NEAR(0.118, FlashMeter::luminance(128, 0, 255), 0.002); // violet
    EXPECT_NEAR(0.50, FlashMeter::luminance(188, 188, 188), 0.01);
}

TEST(FlashMeter, FlashesPerSecondOfOnePixel) {
    const std::vector<RateCase> cases = {
        {"5 Hz black and white", 90, square(6, 255, 0), 5},
        {"3 Hz black and white", 90, square(10, 255, 0), 3},
        {"a change every frame, the most 30 frames allow", 60, square(2, 255, 0), 15},
        {"one change", 90, [](int f, int, int) -> std::uint8_t { return f < 40 ? 0 : 255; }, 0},
        {"steady", 90, [](int, int, int) -> std::uint8_t { return 200; }, 0},
        {"steps below 0.10", 90, square(6, 198, 188), 0},
        {"both sides above 0.80", 90, square(6, 255, 236), 0},
        // Six flashes crowded into the first second, then quiet: the worst second
        // counts, not the average over the run.
        {"burst", 120,
         [](int f, int, int) -> std::uint8_t { return f < 24 && f % 4 >= 2 ? 255 : 0; }, 6},
        // A slow ramp up and a jump down: each counts once, whatever its speed.
        {"ramps", 90,
         [](int f, int, int) -> std::uint8_t { return static_cast<std::uint8_t>((f % 15) * 17); },
         2},
    };
    for (const RateCase& c : cases) {
        const FlashReport r = measure(c.frames, c.grey);
        EXPECT_EQ(c.worst, r.worstFlashes) << c.name;
        EXPECT_EQ(c.frames, r.frames) << c.name;
    }
}

TEST(FlashMeter, FiveHertzPixelsAmongSteadyOnes) {
    // The left three columns alternate at 5 Hz, the rest stay lit.
    const FlashReport r = measure(
        90, [](int f, int x, int) -> std::uint8_t { return x < 3 && (f % 6) >= 3 ? 0 : 255; });
    EXPECT_EQ(5, r.worstFlashes);
    EXPECT_LT(r.worstX, 3);
    EXPECT_EQ(100, r.drawnPixels);
    EXPECT_DOUBLE_EQ(0.30, r.shareOverThree);
    // 29 transitions in 89 steps of 1/30 s: 14.5 flashes in 2.97 s.
    EXPECT_NEAR(0.30 * 14.5 / (89.0 / 30), r.meanFlashesPerSecond, 1e-6);
}

TEST(FlashMeter, UndrawnPixelsAreLeftOutOfTheShares) {
    // Only the top row is ever lit; it flashes at 5 Hz.
    const FlashReport r = measure(
        60, [](int f, int, int y) -> std::uint8_t { return y == 0 && (f % 6) < 3 ? 255 : 0; });
    EXPECT_EQ(10, r.drawnPixels);
    EXPECT_DOUBLE_EQ(1.0, r.shareOverThree);
}

TEST(FlashMeter, ShareOfTheAreaChangingTogether) {
    struct Case {
        std::string name;
        FlashArea area;
        Grey grey;
        double together;
        int frame;
    };
    const std::vector<Case> cases = {
        // 30 of 100 pixels switch on in frame 10 and stay on.
        {"30 % of the frame",
         {0, 0, kWidth, kHeight},
         [](int f, int x, int y) -> std::uint8_t {
             return f >= 10 && y * kWidth + x < 30 ? 255 : 0;
         },
         0.30,
         10},
        // The same change seen through an area of the right half: rows 0..2 of it.
        {"30 % of an area",
         {5, 0, 5, kHeight},
         [](int f, int, int y) -> std::uint8_t { return f >= 10 && y < 3 ? 255 : 0; },
         0.30,
         10},
        // Everything changes, but in steps of one pixel per frame.
        {"one pixel at a time",
         {0, 0, kWidth, kHeight},
         [](int f, int x, int y) -> std::uint8_t { return y * kWidth + x < f ? 255 : 0; },
         0.01,
         1},
        {"changes below 0.10",
         {0, 0, kWidth, kHeight},
         [](int f, int, int) -> std::uint8_t { return f % 2 ? 198 : 188; },
         0.0,
         1},
        // A rectangle that reaches past the frame is clipped to it.
        {"area past the edge",
         {5, 5, 50, 50},
         [](int f, int x, int) -> std::uint8_t { return f >= 3 && x >= 5 ? 255 : 0; },
         1.0,
         3},
    };
    for (const Case& c : cases) {
        FlashMeter meter(kWidth, kHeight, kFps);
        meter.setArea(c.area);
        std::vector<std::uint8_t> rgba(kWidth * kHeight * 4);
        for (int f = 0; f < 30; ++f) {
            for (int i = 0; i < kWidth * kHeight; ++i) {
                const std::uint8_t v = c.grey(f, i % kWidth, i / kWidth);
                rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = v;
                rgba[i * 4 + 3] = 255;
            }
            meter.addFrame(rgba.data(), 4);
        }
        const FlashReport r = meter.report();
        EXPECT_NEAR(c.together, r.largestTogether, 1e-9) << c.name;
        EXPECT_EQ(c.frame, r.largestTogetherFrame) << c.name;
    }
}

TEST(FlashMeter, NoFramesNoFlashes) {
    FlashMeter meter(kWidth, kHeight, kFps);
    const FlashReport r = meter.report();
    EXPECT_EQ(0, r.frames);
    EXPECT_EQ(0, r.worstFlashes);
    EXPECT_EQ(0, r.drawnPixels);
    EXPECT_EQ(0.0, r.largestTogether);
}
