#include "audio/LevelMusic.h"
#include "AudioTestSetup.h"
#include "OggFixture.h"
#include "StdoutCapture.h"
#include "audio/SoundEngine.h"

#include <cstdio>
#include <vector>

namespace {

enum class Expect {
    Fresh,    // the selected song plays from its beginning
    Continue, // the selected song plays on where it was
    Silent,   // no song plays
};

struct Step {
    const char* name;
    int song; // sound id expected in currentSong
    Expect expect;
};

struct Sequence {
    const char* title;
    std::vector<Step> steps;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// Sequence. Failure messages then show the title.
void PrintTo(const Sequence& sequence, std::ostream* out) {
    *out << sequence.title;
}

// Registered ids: 0 townsong, 1 boat, 2 secret; scarysong failed to load.
constexpr int kSongs = 3;
constexpr int kRate = 22050;
constexpr int kPauseMs = 300;

class LevelMusic : public AudioTest, public testing::WithParamInterface<Sequence> {
  protected:
    void SetUp() override {
        AudioTest::SetUp();
        // Registration order fixes the ids: file i must get id i, because the song table below and
        // the expected ids in the steps use these numbers directly.
        for (int i = 0; i < kSongs; ++i) {
            // Three seconds, longer than any sequence, so a song never wraps around.
            const OggTone tone{1, kRate, 3 * kRate, 300.0 + 100 * i, -1};
            ASSERT_EQ(quietAddsound(writeOggTone(dir.file(std::to_string(i) + ".ogg"), tone)), i);
        }
        // Five of the sequences' names matter here: three map to loaded songs, "scarysong" is
        // listed with -1, and "none" and "Boat" are not listed. Both kinds of miss must end in
        // silence.
        setLevelSongs({{"scarysong", -1},
                       {"pathsong", -1},
                       {"gravesong", -1},
                       {"boat", 1},
                       {"cavesong", -1},
                       {"townsong", 0},
                       {"altarsong", -1},
                       {"beachsong", -1},
                       {"limbosong", -1},
                       {"secret", 2}});
    }
};

TEST_P(LevelMusic, FollowsTheCallSequence) {
    EXPECT_EQ(currentSongName, "");
    EXPECT_EQ(currentSong, -1);

    for (const Step& step : GetParam().steps) {
        SCOPED_TRACE(std::string("playsoundforlevel(\"") + step.name + "\")");
        sleepMs(kPauseMs);
        // Offsets are taken after the pause and before the call, since the call itself may rewind
        // a source.
        ALint before[kSongs];
        for (int i = 0; i < kSongs; ++i)
            before[i] = sourceInt(soundsource(i), AL_SAMPLE_OFFSET);

        // The trace line is expected on every step, also when the call leaves the song as it was.
        EXPECT_EQ(traceOf([&] { playsoundforlevel(step.name); }),
                  std::string("playsoundforlevel(\"") + step.name + "\")\n");

        EXPECT_EQ(currentSongName, step.name);
        EXPECT_EQ(currentSong, step.song);
        for (int i = 0; i < kSongs; ++i) {
            const ALuint source = soundsource(i);
            const bool selected = i == step.song;
            // For a silent step song is -1, which matches no index, so all three sources must be
            // found not playing.
            EXPECT_EQ(sourceInt(source, AL_SOURCE_STATE) == AL_PLAYING, selected) << "song " << i;
            if (!selected)
                continue;
            EXPECT_EQ(sourceInt(source, AL_LOOPING), AL_TRUE);
            const ALint after = sourceInt(source, AL_SAMPLE_OFFSET);
            // A positive offset beforehand proves the song was under way, without which the second
            // check would pass trivially. A fresh start must lie below 22050 * 300 / 1000 / 2 =
            // 3307 samples, about 150 ms, while a song left running through the pause would be
            // near 6615.
            if (step.expect == Expect::Continue) {
                EXPECT_GT(before[i], 0);
                EXPECT_GE(after, before[i]);
            } else {
                // Well under the pause, which a song playing on would have covered.
                EXPECT_LT(after, kRate * kPauseMs / 1000 / 2);
            }
        }
    }
}

const Sequence kSequences[] = {
    {"EmptyFirstCallChangesNothing", {{"", -1, Expect::Silent}}},
    {"SameNameKeepsPlaying",
     {{"townsong", 0, Expect::Fresh},
      {"townsong", 0, Expect::Continue},
      {"townsong", 0, Expect::Continue}}},
    {"NewNameStopsTheOldSong", {{"townsong", 0, Expect::Fresh}, {"boat", 1, Expect::Fresh}}},
    {"BackFromTheBoatRestartsTheRoomSong",
     {{"townsong", 0, Expect::Fresh}, {"boat", 1, Expect::Fresh}, {"townsong", 0, Expect::Fresh}}},
    {"UnknownNameSilencesAndIsRemembered",
     {{"townsong", 0, Expect::Fresh}, {"none", -1, Expect::Silent}, {"none", -1, Expect::Silent}}},
    {"NamesAreCaseSensitive",
     {{"boat", 1, Expect::Fresh}, {"Boat", -1, Expect::Silent}, {"boat", 1, Expect::Fresh}}},
    {"SongThatFailedToLoadSilences",
     {{"secret", 2, Expect::Fresh}, {"scarysong", -1, Expect::Silent}}},
    {"EmptyNameAfterASongSilences", {{"townsong", 0, Expect::Fresh}, {"", -1, Expect::Silent}}},
};

INSTANTIATE_TEST_SUITE_P(Sequences, LevelMusic, testing::ValuesIn(kSequences),
                         [](const testing::TestParamInfo<Sequence>& info) {
                             // The title becomes part of the test's name, so it must be unique and
                             // made of letters and digits.
                             return std::string(info.param.title);
                         });

// In the browser the songs arrive behind the title: the Z that closes it asks for the
// town's song before the table is there. The song asked for starts with the table, once,
// looping from its beginning; a name with no song stays silent.
struct LateTable {
    const char* asked;
    int song; // sound id expected to play once the table is set; -1 for none
};

void PrintTo(const LateTable& late, std::ostream* out) {
    *out << late.asked;
}

class LevelMusicBeforeTheSongs : public AudioTest, public testing::WithParamInterface<LateTable> {};

TEST_P(LevelMusicBeforeTheSongs, TheSongAskedForStartsWithTheTable) {
    for (int i = 0; i < kSongs; ++i) {
        const OggTone tone{1, kRate, 3 * kRate, 300.0 + 100 * i, -1};
        ASSERT_EQ(quietAddsound(writeOggTone(dir.file(std::to_string(i) + ".ogg"), tone)), i);
    }
    traceOf([&] { playsoundforlevel(GetParam().asked); });
    EXPECT_EQ(currentSong, -1);
    for (int i = 0; i < kSongs; ++i)
        EXPECT_NE(sourceInt(soundsource(i), AL_SOURCE_STATE), AL_PLAYING) << "song " << i;

    setLevelSongs({{"boat", 1}, {"townsong", 0}, {"secret", 2}});
    EXPECT_EQ(currentSongName, GetParam().asked);
    EXPECT_EQ(currentSong, GetParam().song);
    for (int i = 0; i < kSongs; ++i) {
        const bool selected = i == GetParam().song;
        EXPECT_EQ(sourceInt(soundsource(i), AL_SOURCE_STATE) == AL_PLAYING, selected)
            << "song " << i;
        if (selected) {
            EXPECT_EQ(sourceInt(soundsource(i), AL_LOOPING), AL_TRUE);
        }
    }
    if (GetParam().song < 0)
        return;
    // Asked for again once it plays (the next room of the same song), it plays on.
    sleepMs(kPauseMs);
    traceOf([&] { playsoundforlevel(GetParam().asked); });
    EXPECT_GE(sourceInt(soundsource(GetParam().song), AL_SAMPLE_OFFSET),
              kRate * kPauseMs / 1000 / 2);
}

INSTANTIATE_TEST_SUITE_P(Names, LevelMusicBeforeTheSongs,
                         testing::Values(LateTable{"townsong", 0}, LateTable{"secret", 2},
                                         LateTable{"none", -1}),
                         [](const testing::TestParamInfo<LateTable>& info) {
                             return std::string(info.param.asked);
                         });

} // namespace
