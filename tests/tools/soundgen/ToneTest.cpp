// The synthesizer's oscillators and envelope: the pitch a wave is asked for is the pitch
// it plays, it carries no offset, and it falls silent when its release ends.
#include "Tone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace {

constexpr int rate = 22050;

// The duty tells the two square waves apart: 0.5 for the even one and 0.125 for the narrow one.
struct WaveCase {
    const char* label;
    Wave wave;
    double duty;
};

std::ostream& operator<<(std::ostream& out, const WaveCase& c) {
    return out << c.label;
}

// Renders one note at a fixed pitch into a buffer of just the length toneLength asks for, which
// takes in the release after the gate closes.
std::vector<float> play(const WaveCase& c, double hz, double seconds) {
    ToneSettings settings;
    settings.wave = c.wave;
    settings.duty = c.duty;
    // Attack, decay and release of a millisecond each and a sustain of 1 keep the wave at full
    // level for nearly the whole note, so the tests measure the oscillator and not the envelope.
    settings.envelope = {0.001, 0.001, 1.0, 0.001};
    ToneEvent event;
    // Equal start and end pitches mean no glide.
    event.startHz = event.endHz = hz;
    event.gateTime = seconds;
    std::vector<float> out(static_cast<std::size_t>(toneLength(settings, event, rate)), 0.0f);
    renderTone(settings, event, rate, out, 0);
    return out;
}

// Counts steps from below zero to zero or above. A sample of exactly 0 counts as risen, so a wave
// that touches zero on its way up is counted once and not twice.
int risingZeroCrossings(const std::vector<float>& s, std::size_t from, std::size_t to) {
    int count = 0;
    for (std::size_t i = from + 1; i < to && i < s.size(); ++i)
        if (s[i - 1] < 0.0f && s[i] >= 0.0f)
            ++count;
    return count;
}

class ToneWave : public testing::TestWithParam<WaveCase> {};

TEST_P(ToneWave, PlaysThePitchItIsGiven) {
    for (double hz : {110.0, 440.0, 1760.0}) {
        // 1.1 seconds are 24255 samples, enough for a window of 22050 that starts at sample 100.
        // Over one second the number of periods equals the pitch in Hz, and the tolerance of 2
        // allows for periods cut at the window's ends.
        const std::vector<float> s = play(GetParam(), hz, 1.1);
        // One second, skipping the attack: one rising crossing per period.
        const int periods = risingZeroCrossings(s, 100, 100 + rate);
        EXPECT_NEAR(periods, hz, 2.0) << hz << " Hz";
    }
}

// The narrow square is the hard case: a plain wave at +1 for an eighth of the period and -1 for
// the rest would average -0.75.
TEST_P(ToneWave, HasNoOffset) {
    const std::vector<float> s = play(GetParam(), 220.0, 1.0);
    const double mean = std::accumulate(s.begin(), s.end(), 0.0) / double(s.size());
    EXPECT_NEAR(mean, 0.0, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Waves, ToneWave,
                         testing::Values(WaveCase{"Square", Wave::Square, 0.5},
                                         WaveCase{"NarrowSquare", Wave::Square, 0.125},
                                         WaveCase{"Triangle", Wave::Triangle, 0.5},
                                         WaveCase{"Sine", Wave::Sine, 0.5},
                                         WaveCase{"Saw", Wave::Saw, 0.5}),
                         [](const testing::TestParamInfo<WaveCase>& info) {
                             return std::string(info.param.label);
                         });

TEST(ToneEnvelope, RisesDecaysHoldsAndReleasesToSilence) {
    const Envelope envelope{0.010, 0.020, 0.5, 0.040};
    // The release runs from 0.100 to 0.140. In the last check the gate closes at 0.005, where the
    // level is 0.5, and half of the release later 0.25 is left.
    const double gate = 0.100;
    EXPECT_DOUBLE_EQ(envelope.level(0.0, gate), 0.0);
    EXPECT_DOUBLE_EQ(envelope.level(0.005, gate), 0.5);  // half way up
    EXPECT_DOUBLE_EQ(envelope.level(0.010, gate), 1.0);  // top of the attack
    EXPECT_DOUBLE_EQ(envelope.level(0.020, gate), 0.75); // half way down the decay
    EXPECT_DOUBLE_EQ(envelope.level(0.080, gate), 0.5);  // sustain
    EXPECT_DOUBLE_EQ(envelope.level(0.120, gate), 0.25); // half way through the release
    EXPECT_DOUBLE_EQ(envelope.level(0.140, gate), 0.0);
    // A gate that closes during the attack releases from where the level got to.
    EXPECT_DOUBLE_EQ(envelope.level(0.005 + 0.020, 0.005), 0.25);
}

TEST(ToneEnvelope, NoteEndsInSilenceAndWritesNothingPastItsEnd) {
    ToneSettings settings;
    settings.envelope = {0.002, 0.01, 0.8, 0.03};
    ToneEvent event;
    event.gateTime = 0.05;
    const long length = toneLength(settings, event, rate);
    // The 50 extra samples are there to show any write past the tone's end.
    std::vector<float> out(static_cast<std::size_t>(length) + 50, 0.0f);
    renderTone(settings, event, rate, out, 0);
    EXPECT_LT(std::fabs(out[static_cast<std::size_t>(length) - 1]), 0.01f);
    for (std::size_t i = static_cast<std::size_t>(length); i < out.size(); ++i)
        ASSERT_EQ(out[i], 0.0f) << "sample " << i;
}

// A gate of 0.05 seconds is about 1100 samples. Started at -500 the tone spans the whole buffer,
// and started at 90 only its first ten samples fit.
TEST(ToneEnvelope, ToneStartingBeforeTheBufferOnlyWritesInsideIt) {
    ToneSettings settings;
    ToneEvent event;
    event.gateTime = 0.05;
    std::vector<float> out(100, 0.0f);
    renderTone(settings, event, rate, out, -500);
    renderTone(settings, event, rate, out, 90);
    EXPECT_NE(out[0], 0.0f);
    EXPECT_NE(out[95], 0.0f);
}

} // namespace
