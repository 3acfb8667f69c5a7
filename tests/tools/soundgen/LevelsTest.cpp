// The level report reads what a meter would: plain and A-weighted RMS of the sounding
// part only, the peak, and the DC offset.
#include "Levels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kRate = 22050;
const double kPi = std::acos(-1.0);

// `seconds` of a sine of amplitude `a` plus `dc`, with half a second of silence around.
std::vector<float> tone(double hz, double a, double seconds, double dc = 0.0) {
    std::vector<float> s(kRate / 2, 0.0f);
    for (int i = 0; i < int(seconds * kRate); ++i)
        s.push_back(float(dc + a * std::sin(2.0 * kPi * hz * i / kRate)));
    s.insert(s.end(), kRate / 2, 0.0f);
    return s;
}

TEST(Levels, AWeightingCurveMatchesTheStandardTable) {
    const struct {
        double hz, db;
    } table[] = {{31.5, -39.4}, {100.0, -19.1}, {1000.0, 0.0},
                 {2000.0, 1.2}, {4000.0, 1.0},  {10000.0, -2.5}};
    for (const auto& row : table)
        EXPECT_NEAR(aWeightingDb(row.hz), row.db, 0.15) << row.hz << " Hz";
}

TEST(Levels, MeasuresOnlyTheSoundingPart) {
    // A sine of amplitude 0.5 has an RMS of 0.5 / sqrt 2: -9.0 dBFS, at 1 kHz unweighted.
    const SoundLevels l = measureLevels(tone(1000.0, 0.5, 0.25), kRate);
    EXPECT_NEAR(l.seconds, 0.25, 0.002);
    EXPECT_NEAR(l.peakDb, -6.0, 0.1);
    EXPECT_NEAR(l.rmsDb, -9.0, 0.1);
    EXPECT_NEAR(l.aWeightedDb, -9.0, 0.2);
    EXPECT_NEAR(l.dcOffset, 0.0, 0.001);
    EXPECT_LT(l.shareBelow150Hz, 0.01);
}

TEST(Levels, WeighsDeepBassDownAndFindsItsShareAndAnOffset) {
    const SoundLevels bass = measureLevels(tone(100.0, 0.5, 1.0, -0.1), kRate);
    EXPECT_NEAR(bass.rmsDb, 10.0 * std::log10(0.125 + 0.01), 0.1);
    EXPECT_NEAR(bass.aWeightedDb, -9.0 - 19.1, 0.5);
    EXPECT_NEAR(bass.dcOffset, -0.1, 0.002);
    EXPECT_GT(bass.shareBelow150Hz, 0.99);
}

TEST(Levels, SilenceHasNoLevel) {
    const SoundLevels l = measureLevels(std::vector<float>(1000, 0.0f), kRate);
    EXPECT_EQ(l.seconds, 0.0);
    EXPECT_LE(l.rmsDb, -120.0);
}

} // namespace
