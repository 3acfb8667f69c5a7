// The song renderer's loop: what the game hears when it jumps from the last sample of a
// song back to the first.
#include "Score.h"
#include "SongRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int rate = 22050;

Song loadFixture(const std::string& name) {
    SourceText text;
    SourceError error;
    Song song;
    EXPECT_TRUE(readSourceText(std::string(TQ_FIXTURES) + "/sounds/" + name, text, error))
        << error.text();
    EXPECT_TRUE(parseSong(text, song, error)) << error.text();
    return song;
}

double largestStep(const std::vector<float>& s) {
    double largest = 0.0;
    for (std::size_t i = 0; i + 1 < s.size(); ++i)
        largest = std::max(largest, double(std::fabs(s[i + 1] - s[i])));
    return largest;
}

TEST(SongLoop, IsExactlyOneLoopLong) {
    const Song song = loadFixture("seam.song");
    // Two bars of 4/4 at 120 beats a minute.
    EXPECT_EQ(renderSong(song, rate).size(), std::size_t(4 * rate));
}

TEST(SongLoop, NotesRingingAtTheEndCarryOnAtTheStart) {
    const Song song = loadFixture("seam.song");
    const std::vector<float> loop = renderSong(song, rate);
    // The held c3 is still sounding at the last sample, so the release must be heard
    // again at the head of the loop, before the first new note has risen.
    double head = 0.0;
    for (std::size_t i = 0; i < 40; ++i)
        head = std::max(head, double(std::fabs(loop[i])));
    EXPECT_GT(head, 0.1);
}

TEST(SongLoop, JumpFromLastToFirstSampleIsNoLargerThanAnyStepInside) {
    const Song song = loadFixture("seam.song");
    const std::vector<float> loop = renderSong(song, rate);
    const double seam = std::fabs(loop.front() - loop.back());
    EXPECT_LE(seam, largestStep(loop));
    // And the slow sine makes a cut plain: a click would be far above its steps.
    EXPECT_LT(seam, 0.05);
}

TEST(SongLoop, NormaliseBringsTheLoudestSampleToThePeak) {
    std::vector<float> samples{0.1f, -2.0f, 0.5f};
    normalise(samples, 0.7);
    EXPECT_FLOAT_EQ(samples[1], -0.7f);
    EXPECT_FLOAT_EQ(samples[0], 0.035f);
    std::vector<float> silence(10, 0.0f);
    normalise(silence, 0.7); // nothing to scale, and no division by zero
    EXPECT_EQ(silence, std::vector<float>(10, 0.0f));
}

} // namespace
