// How music lines turn into notes: positions, lengths and pitches, with the sticky
// octave and length, dots, ties, triplets, repeats and phrases.
#include "Score.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One line of music and the exact notes it must give, in playing order. The label also becomes
// part of the test's name.
struct ParseCase {
    const char* label;
    const char* music; // the lines of one voice, after its settings
    std::vector<ScoreNote> notes;
};

// Lets GoogleTest print the label when a case fails instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const ParseCase& c) {
    return out << c.label;
}

// Wraps the music in a minimal song: 4/4 time, one voice, and a phrase "up" of two eighth notes
// that a case can play with @up. Failures are reported with EXPECT because ASSERT can't be used in
// a function that returns a value. The parse therefore may fail and still reach the return, which
// gives an empty list if there is no voice.
std::vector<ScoreNote> parseVoice(const std::string& body) {
    TempDir dir;
    const std::string path = dir.file("case.song");
    writeFile(path, "tempo 120\nmeter 4/4\nphrase up\nc4:8 d4\nvoice v\n" + body + "\n");
    SourceText text;
    SourceError error;
    Song song;
    EXPECT_TRUE(readSourceText(path, text, error));
    EXPECT_TRUE(parseSong(text, song, error)) << error.text();
    return song.voices.empty() ? std::vector<ScoreNote>{} : song.voices[0].notes;
}

class ScoreMusic : public testing::TestWithParam<ParseCase> {};

TEST_P(ScoreMusic, GivesTheseNotes) {
    const ParseCase& c = GetParam();
    const std::vector<ScoreNote> notes = parseVoice(c.music);
    // Must stop here on a mismatch, since the loop indexes both lists with the same counter.
    ASSERT_EQ(notes.size(), c.notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i) {
        // Rests make no note but move the beat on. In "c4:4. d:8 r:4 e:8+8" the first two notes
        // fill beats 0 to 2, the rest takes one more, and the tied e starts at 3 as a single note
        // of one beat.
        EXPECT_DOUBLE_EQ(notes[i].beat, c.notes[i].beat) << "note " << i;
        EXPECT_DOUBLE_EQ(notes[i].beats, c.notes[i].beats) << "note " << i;
        EXPECT_EQ(notes[i].midi, c.notes[i].midi) << "note " << i;
        EXPECT_DOUBLE_EQ(notes[i].velocity, c.notes[i].velocity) << "note " << i;
    }
}

// ScoreNote fields: beat, beats, midi, velocity. c4 is 60; a beat is a quarter note.
const ParseCase parseCases[] = {
    {"OctaveAndLengthStick",
     "| c5:4 e g:8 c6 r:4 |",
     {{0, 1, 72, 1}, {1, 1, 76, 1}, {2, 0.5, 79, 1}, {2.5, 0.5, 84, 1}}},
    {"SharpsFlatsAndB",
     "| f#4:4 bb4 b4 eb5 |",
     {{0, 1, 66, 1}, {1, 1, 70, 1}, {2, 1, 71, 1}, {3, 1, 75, 1}}},
    {"DotsTiesAndRests",
     "| c4:4. d:8 r:4 e:8+8 |",
     {{0, 1.5, 60, 1}, {1.5, 0.5, 62, 1}, {3, 1, 64, 1}}},
    {"Triplets",
     "| c4:12 d e f:4 g:2 |",
     {{0, 1.0 / 3, 60, 1},
      {1.0 / 3, 1.0 / 3, 62, 1},
      {2.0 / 3, 1.0 / 3, 64, 1},
      {1, 1, 65, 1},
      {2, 2, 67, 1}}},
    {"OctaveSteps", "| o3 c:4 > c < < c r |", {{0, 1, 48, 1}, {1, 1, 60, 1}, {2, 1, 36, 1}}},
    {"Velocity", "| v0.5 c4:2 v1 c |", {{0, 2, 60, 0.5}, {2, 2, 60, 1}}},
    {"RepeatsNest",
     "| [ c4:8 [ d4 ]2 ]2 e4:4 |",
     {{0, 0.5, 60, 1},
      {0.5, 0.5, 62, 1},
      {1, 0.5, 62, 1},
      {1.5, 0.5, 60, 1},
      {2, 0.5, 62, 1},
      {2.5, 0.5, 62, 1},
      {3, 1, 64, 1}}},
    {"PhraseIsPlayedInPlace",
     "| e4:2 @up @up |",
     {{0, 2, 64, 1}, {2, 0.5, 60, 1}, {2.5, 0.5, 62, 1}, {3, 0.5, 60, 1}, {3.5, 0.5, 62, 1}}},
    {"BarLineMaySpanWholeBars", "| [ c4:1 ]2 |", {{0, 4, 60, 1}, {4, 4, 60, 1}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ScoreMusic, testing::ValuesIn(parseCases),
                         [](const testing::TestParamInfo<ParseCase>& info) {
                             // GoogleTest needs these names to be unique and made of letters,
                             // digits or underscores, so the labels have no spaces.
                             return std::string(info.param.label);
                         });

} // namespace
