// The web root's pacing: which of the browser's refresh callbacks run a game frame.
#include "TorvaFramework/platform/web/FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct PaceCase {
    const char* name;
    double refreshHz;
    double jitterMs; // alternately added and taken away
    double seconds;
    int expectedFrames; // at 30 frames per second
};

// Runs the pacer over callbacks at `refreshHz` and gives the times of the frames it ran.
std::vector<double> frameTimes(const PaceCase& c) {
    FramePacer pacer(30);
    std::vector<double> frames;
    const double period = 1000.0 / c.refreshHz;
    const int callbacks = static_cast<int>(c.seconds * c.refreshHz);
    for (int i = 0; i < callbacks; ++i) {
        const double now = 1000.0 + i * period + (i % 2 ? c.jitterMs : -c.jitterMs);
        if (pacer.due(now))
            frames.push_back(now);
    }
    return frames;
}

} // namespace

TEST(FramePacer, RunsThirtyFramesASecondOnEveryScreenRate) {
    const PaceCase cases[] = {
        {"60 Hz", 60, 0, 10, 300},   {"60 Hz, wobbly", 60, 1.5, 10, 300},
        {"120 Hz", 120, 0, 10, 300}, {"144 Hz", 144, 0.5, 10, 300},
        {"75 Hz", 75, 0, 10, 300},   {"30 Hz", 30, 0, 10, 300},
        {"50 Hz", 50, 0, 10, 300},   {"240 Hz, wobbly", 240, 0.3, 10, 300},
    };
    for (const PaceCase& c : cases) {
        const std::vector<double> frames = frameTimes(c);
        EXPECT_NEAR(c.expectedFrames, static_cast<int>(frames.size()), 2) << c.name;
        // Never two frames for one refresh, and never two frames closer than a 60 Hz
        // refresh apart, whatever the screen.
        for (std::size_t i = 1; i < frames.size(); ++i)
            EXPECT_GT(frames[i] - frames[i - 1], 1000.0 / 60 - 2 * c.jitterMs - 0.01)
                << c.name << " frame " << i;
    }
}

TEST(FramePacer, APausedTabResumesWithoutCatchingUp) {
    FramePacer pacer(30);
    double now = 0;
    int frames = 0;
    for (int i = 0; i < 60; ++i, now += 1000.0 / 60)
        frames += pacer.due(now);
    EXPECT_EQ(30, frames);
    // Hidden for five seconds: no callbacks at all. Then one refresh runs one frame and
    // the next refresh none, as at any other time.
    now += 5000;
    EXPECT_TRUE(pacer.due(now));
    EXPECT_FALSE(pacer.due(now + 1000.0 / 60));
    frames = 0;
    for (int i = 2; i < 62; ++i)
        frames += pacer.due(now + i * 1000.0 / 60);
    EXPECT_EQ(30, frames);
}

TEST(FramePacer, NoRateMeansEveryRefresh) {
    FramePacer pacer(0);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(pacer.due(i * 1.0));
}
