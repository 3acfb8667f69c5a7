// Decodes every sound the build generated, the way the game does at start-up, and
// checks that each one fits its role: length, loudness, no clipping, and for songs a
// loop that repeats without a click.
#include "Levels.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

enum class Kind { Song, Blip, Jingle };

struct SoundCase {
    const char* name;
    Kind kind;
};

std::ostream& operator<<(std::ostream& out, const SoundCase& c) {
    return out << c.name;
}

const SoundCase songs[] = {
    {"boatsong", Kind::Song},   {"scarycave", Kind::Song}, {"cavesong", Kind::Song},
    {"townsong", Kind::Song},   {"altarsong", Kind::Song}, {"pathsong", Kind::Song},
    {"beachsong", Kind::Song},  {"gravesong", Kind::Song}, {"limbosong", Kind::Song},
    {"itsasecret", Kind::Song},
};

const SoundCase effects[] = {
    {"getcrown", Kind::Jingle}, {"get", Kind::Jingle},    {"talk1", Kind::Blip},
    {"talk2", Kind::Blip},      {"talk3", Kind::Blip},    {"tweet1", Kind::Blip},
    {"tweet2", Kind::Blip},     {"tweet3", Kind::Blip},   {"screech1", Kind::Blip},
    {"screech2", Kind::Blip},   {"screech3", Kind::Blip}, {"squeak1", Kind::Blip},
    {"squeak2", Kind::Blip},    {"squeak3", Kind::Blip},  {"human1", Kind::Blip},
    {"human2", Kind::Blip},     {"human3", Kind::Blip},   {"yo1", Kind::Blip},
    {"yo2", Kind::Blip},        {"yo3", Kind::Blip},      {"robot1", Kind::Blip},
    {"robot2", Kind::Blip},     {"robot3", Kind::Blip},   {"noise1", Kind::Blip},
    {"noise2", Kind::Blip},     {"noise3", Kind::Blip},   {"ghost1", Kind::Blip},
    {"ghost2", Kind::Blip},     {"ghost3", Kind::Blip},
};

std::vector<SoundCase> allSounds() {
    std::vector<SoundCase> all(std::begin(songs), std::end(songs));
    all.insert(all.end(), std::begin(effects), std::end(effects));
    return all;
}

std::string caseName(const testing::TestParamInfo<SoundCase>& info) {
    return info.param.name;
}

struct Decoded {
    bool ok = false;
    int channels = 0;
    int rate = 0;
    std::vector<double> samples; // -1 to 1
    std::size_t declaredLength = 0;
    double seconds() const { return rate > 0 ? double(samples.size()) / rate : 0.0; }
};

Decoded decode(const std::string& name) {
    Decoded out;
    std::ifstream in(std::string(TQ_BINARY_DIR) + "/res/" + name + ".ogg", std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
    short* data = nullptr;
    const int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()),
                                                &out.channels, &out.rate, &data);
    if (frames <= 0 || !data)
        return out;
    int error = 0;
    if (stb_vorbis* v =
            stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr)) {
        out.declaredLength = stb_vorbis_stream_length_in_samples(v);
        stb_vorbis_close(v);
    }
    out.ok = true;
    for (int i = 0; i < frames; ++i)
        out.samples.push_back(data[static_cast<std::size_t>(i) * out.channels] / 32768.0);
    std::free(data);
    return out;
}

double rms(const std::vector<double>& s, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i)
        sum += s[i] * s[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

class GeneratedSound : public testing::TestWithParam<SoundCase> {};

TEST_P(GeneratedSound, DecodesAsMonoWithALengthFitForItsRole) {
    const SoundCase c = GetParam();
    const Decoded d = decode(c.name);
    ASSERT_TRUE(d.ok) << c.name << ".ogg does not decode";
    EXPECT_EQ(d.channels, 1);
    // The game sizes its buffer from the length the stream declares; it must be exact.
    EXPECT_EQ(d.declaredLength, d.samples.size());
    const double seconds = d.seconds();
    switch (c.kind) {
    case Kind::Song:
        EXPECT_GE(seconds, 20.0);
        EXPECT_LE(seconds, 45.0);
        break;
    case Kind::Blip:
        EXPECT_GE(seconds, 0.040);
        EXPECT_LE(seconds, 0.090);
        break;
    case Kind::Jingle:
        EXPECT_GE(seconds, 0.2);
        EXPECT_LE(seconds, 1.5);
        break;
    }
}

TEST_P(GeneratedSound, IsAudibleAndDoesNotClip) {
    const SoundCase c = GetParam();
    const Decoded d = decode(c.name);
    ASSERT_TRUE(d.ok);
    double peak = 0.0;
    std::size_t atFullScale = 0;
    for (double s : d.samples) {
        peak = std::max(peak, std::fabs(s));
        if (std::fabs(s) >= 32767.0 / 32768.0)
            ++atFullScale;
    }
    EXPECT_GT(rms(d.samples, 0, d.samples.size()), 0.03);
    // Letter blips sit at the music's level (GeneratedMix below), well under full scale.
    EXPECT_GT(peak, c.kind == Kind::Blip ? 0.2 : 0.3);
    EXPECT_EQ(atFullScale, 0u) << "samples at full scale: the sound clips";
}

class GeneratedSong : public testing::TestWithParam<SoundCase> {};

TEST_P(GeneratedSong, HasNoSilentStretch) {
    const SoundCase c = GetParam();
    const Decoded d = decode(c.name);
    ASSERT_TRUE(d.ok);
    const std::size_t window = static_cast<std::size_t>(d.rate) * 2;
    for (std::size_t from = 0; from + window <= d.samples.size(); from += window / 2)
        EXPECT_GT(rms(d.samples, from, from + window), 0.01)
            << "quiet two seconds from " << double(from) / d.rate << " s";
}

TEST_P(GeneratedSong, LoopsWithoutAJumpAtTheSeam) {
    const SoundCase c = GetParam();
    const Decoded d = decode(c.name);
    ASSERT_TRUE(d.ok);
    const std::vector<double>& s = d.samples;
    std::vector<double> steps;
    for (std::size_t i = 0; i + 1 < s.size(); ++i)
        steps.push_back(std::fabs(s[i + 1] - s[i]));
    std::nth_element(steps.begin(), steps.begin() + long(steps.size() * 99 / 100), steps.end());
    const double typical = steps[steps.size() * 99 / 100];
    // Vorbis does not keep samples exactly, so the seam may be as rough as the roughest
    // one percent of the song, and no rougher: a click is many times that.
    const double seam = std::fabs(s.front() - s.back());
    EXPECT_LE(seam, typical) << "seam step " << seam << ", 99th percentile step " << typical;
    // The seam is heard over a few samples, not just one: the slope must carry on too.
    const double slopeIn = s[s.size() - 1] - s[s.size() - 2];
    const double slopeOut = s[1] - s[0];
    EXPECT_LE(std::fabs(slopeOut - slopeIn), 2.0 * typical);
}

TEST(GeneratedMusic, AllSongsTogetherLastAtMostFiveMinutes) {
    double total = 0.0;
    for (const SoundCase& c : songs)
        total += decode(c.name).seconds();
    EXPECT_LE(total, 300.0);
}

TEST(GeneratedMusic, EachVoiceSetHasThreeDifferentSounds) {
    for (const char* voice :
         {"talk", "tweet", "screech", "squeak", "human", "yo", "robot", "noise", "ghost"}) {
        const std::string base(voice);
        const Decoded one = decode(base + "1"), two = decode(base + "2"),
                      three = decode(base + "3");
        ASSERT_TRUE(one.ok && two.ok && three.ok) << voice;
        EXPECT_NE(one.samples, two.samples) << voice;
        EXPECT_NE(two.samples, three.samples) << voice;
        EXPECT_NE(one.samples, three.samples) << voice;
    }
}

SoundLevels levelsOf(const std::string& name) {
    const Decoded d = decode(name);
    EXPECT_TRUE(d.ok) << name;
    const std::vector<float> samples(d.samples.begin(), d.samples.end());
    return measureLevels(samples, d.rate);
}

// The game plays the scary cave's song at 70 % (3 dB down); every other sound at full.
double heardDb(const std::string& name, double fileDb) {
    return name == "scarycave" ? fileDb + 20.0 * std::log10(0.7) : fileDb;
}

// The mix as the ear hears it (A-weighted RMS): the songs within 2 dB of each other, the
// letter blips no more than 3 dB above the music and not buried under it, the voices
// within 6 dB of each other, and the pickups louder than any blip.
TEST(GeneratedMix, SongsBlipsAndPickupsSitWhereTheEarExpectsThem) {
    double quietestSong = 0.0, loudestSong = -200.0;
    for (const SoundCase& c : songs) {
        const double db = heardDb(c.name, levelsOf(c.name).aWeightedDb);
        quietestSong = std::min(quietestSong, db);
        loudestSong = std::max(loudestSong, db);
    }
    EXPECT_LE(loudestSong - quietestSong, 2.0) << "songs as heard in the game";

    double quietestBlip = 0.0, loudestBlip = -200.0;
    std::string loudestBlipName;
    for (const SoundCase& c : effects) {
        if (c.kind != Kind::Blip)
            continue;
        const double db = levelsOf(c.name).aWeightedDb;
        EXPECT_LE(db, quietestSong + 3.0) << c.name << " is too far above the music";
        EXPECT_GE(db, loudestSong - 3.0) << c.name << " is buried under the music";
        quietestBlip = std::min(quietestBlip, db);
        if (db > loudestBlip) {
            loudestBlip = db;
            loudestBlipName = c.name;
        }
    }
    EXPECT_LE(loudestBlip - quietestBlip, 6.0) << "voices too far apart";

    for (const char* pickup : {"get", "getcrown"})
        EXPECT_GT(levelsOf(pickup).aWeightedDb, loudestBlip)
            << pickup << " is quieter than " << loudestBlipName;
}

// A blip with a DC offset thumps; the noise blips ("^") had one.
TEST_P(GeneratedSound, HasNoDcOffset) {
    const SoundCase c = GetParam();
    EXPECT_LT(std::fabs(levelsOf(c.name).dcOffset), 0.01) << c.name;
}

// Small speakers hardly play below 150 Hz: no song may keep most of its weight there.
TEST_P(GeneratedSong, KeepsMostOfItsWeightAbove150Hz) {
    const SoundCase c = GetParam();
    EXPECT_LT(levelsOf(c.name).shareBelow150Hz, 0.55) << c.name;
}

INSTANTIATE_TEST_SUITE_P(All, GeneratedSound, testing::ValuesIn(allSounds()), caseName);
INSTANTIATE_TEST_SUITE_P(Songs, GeneratedSong, testing::ValuesIn(songs), caseName);

} // namespace
