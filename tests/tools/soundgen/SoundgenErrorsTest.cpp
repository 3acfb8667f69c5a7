// tarvik-soundgen on broken sources: each kind of mistake is reported as
// "file:line: message" on standard error, the exit status is not zero, and no sound is
// written, so a half-made set of files never reaches the game.
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Ends with a slash, so a file name can be added directly, both in the command and in the expected
// message.
const std::string fixtures = std::string(TQ_FIXTURES) + "/sounds/";

struct ErrorCase {
    const char* label;
    std::vector<std::string> files; // the last one is the broken one
    int line;
    const char* message;
};

// Makes GoogleTest describe a failing case by its label rather than by the bytes of the struct.
std::ostream& operator<<(std::ostream& out, const ErrorCase& c) {
    return out << c.label;
}

// Builds one command from the tool, the output folder and the sources. Each path is put in single
// quotes so that a space in it doesn't split it into two arguments.
int runTool(const std::vector<std::string>& files, const std::string& folder, std::string& output) {
    std::string command = std::string("'") + TQ_SOUNDGEN + "' -o '" + folder + "'";
    for (const std::string& file : files)
        command += " '" + fixtures + file + "'";
    return runCommand(command, &output);
}

// Lists bare file names, not paths, and ignores whatever doesn't end in ".ogg". The order of a
// directory listing is unspecified, so a caller that compares names has to sort them first.
std::vector<std::string> oggFilesIn(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".ogg")
            found.push_back(entry.path().filename().string());
    return found;
}

class SoundgenError : public testing::TestWithParam<ErrorCase> {};

// One body serves every row of the table. The message may stand anywhere in the output, but the
// path, line and text must be joined exactly as built here.
TEST_P(SoundgenError, IsReportedWithFileAndLineAndWritesNothing) {
    const ErrorCase& c = GetParam();
    TempDir out;
    std::string output;
    const int status = runTool(c.files, out.path, output);
    EXPECT_NE(status, 0);
    const std::string expected =
        fixtures + c.files.back() + ":" + std::to_string(c.line) + ": " + c.message;
    EXPECT_NE(output.find(expected), std::string::npos)
        << "expected: " << expected << "\ngot: " << output;
    // Matters most where a good source comes first: with good.song and then missing.song, not even
    // the sound of good.song may be written.
    EXPECT_TRUE(oggFilesIn(out.path).empty());
}

// The messages spell out the tool's limits, such as a tempo from 20 to 400, 20000 notes in a voice
// and 300 seconds in a song. A change to one of them has to be made here as well. Some rows share
// a message on purpose: a sound and a layer without a length are different mistakes with the same
// report.
const ErrorCase errorCases[] = {
    // Song scores
    {"UnknownSongSetting",
     {"unknown-song-setting.song"},
     2,
     "unknown setting 'tempi' outside a voice"},
    {"UnknownVoiceSetting", {"unknown-voice-setting.song"}, 3, "unknown setting 'wav'"},
    {"BadNumber", {"bad-number.song"}, 1, "'tempo': 'fast' is not a number from 20 to 400"},
    {"BadMeter", {"bad-meter.song"}, 1, "'meter': '4/5' is not a meter"},
    {"UnknownWave", {"unknown-wave.song"}, 2, "unknown wave 'organ'"},
    {"MissingValue", {"missing-value.song"}, 2, "'envelope' needs more values"},
    {"BadNote", {"bad-note.song"}, 2, "bad note 'h4:2'"},
    {"BadLength", {"bad-length.song"}, 2, "bad length in 'c4:5x'"},
    {"BarOfWrongLength", {"short-bar.song"}, 3, "this bar lasts 3 beats; the meter wants 4"},
    {"UnclosedRepeat", {"unclosed-repeat.song"}, 2, "'[' is never closed"},
    {"StrayRepeatEnd", {"stray-close.song"}, 2, "']' without '['"},
    {"BadRepeatCount", {"bad-repeat-count.song"}, 2, "bad repeat count ']x'"},
    {"UnknownPhrase", {"unknown-phrase.song"}, 2, "unknown phrase 'tune'"},
    {"PhraseUsesItself", {"phrase-uses-itself.song"}, 2, "phrases nest too deeply"},
    {"PhraseDefinedTwice", {"phrase-twice.song"}, 5, "phrase 'a' is defined twice"},
    {"BadOctave", {"bad-octave.song"}, 2, "bad octave 'o9'"},
    {"BadVelocity", {"bad-velocity.song"}, 2, "bad velocity 'v2'"},
    {"VoicesOfDifferentLength",
     {"voices-differ.song"},
     3,
     "voice 'b' lasts 8 beats, but voice 'a' lasts 4"},
    {"MusicOutsideAVoice", {"music-outside-voice.song"}, 2, "music outside a voice or phrase"},
    {"SongWithoutVoice", {"no-voice.song"}, 2, "the song has no voice"},
    {"VoiceWithoutMusic", {"voice-without-notes.song"}, 1, "voice 'a' has no music"},
    {"EndlessRepeats", {"endless-repeats.song"}, 2, "the music repeats too often"},
    {"TooManyNotes", {"too-many-notes.song"}, 2, "voice 'a' has more than 20000 notes"},
    {"SongTooLong", {"too-long.song"}, 2, "the song lasts 360 seconds; at most 300 are allowed"},
    // Effect recipes
    {"SettingBeforeSound",
     {"setting-before-sound.sfx"},
     1,
     "'wave' comes before the first 'sound'"},
    {"UnknownEffectSetting", {"unknown-effect-setting.sfx"}, 3, "unknown setting 'loudness'"},
    {"CopyOfUnknownSound", {"from-unknown-sound.sfx"}, 3, "unknown sound 'c'"},
    {"SoundDefinedTwice", {"sound-twice.sfx"}, 3, "sound 'a' is defined twice"},
    {"SoundWithoutLength", {"missing-length.sfx"}, 1, "sound 'a' needs a 'length'"},
    {"LayerWithoutLength", {"layer-without-length.sfx"}, 1, "sound 'a' needs a 'length'"},
    {"BadPitch", {"bad-pitch.sfx"}, 3, "'pitch' needs a pitch in Hz or a note such as a4"},
    {"ArpeggioWithoutSteps", {"empty-arp.sfx"}, 3, "'arp' needs at least one step in semitones"},
    {"RecipeWithoutSound", {"no-sound.sfx"}, 1, "the file has no sound"},
    // Whole sources
    {"SameSoundFromTwoSources",
     {"good.sfx", "same-name-as-good.sfx"},
     0,
     "sound 'good1' is made by another source too"},
    {"NotASource", {"not-a-source.txt"}, 0, "not a .song or .sfx source"},
    {"MissingSource", {"good.song", "missing.song"}, 0, "cannot open the file"},
};

INSTANTIATE_TEST_SUITE_P(Cases, SoundgenError, testing::ValuesIn(errorCases),
                         [](const testing::TestParamInfo<ErrorCase>& info) {
                             // The label has to be unique and free of spaces and punctuation to
                             // serve as a test name.
                             return std::string(info.param.label);
                         });

// The counterpart of the table: sound sources must succeed without printing anything. The song and
// the recipe share the base name "good", yet they don't collide, because the recipe's output is
// named after its sound, good1.
TEST(Soundgen, GoodSourcesGiveOneFilePerSongAndPerSound) {
    TempDir out;
    std::string output;
    EXPECT_EQ(runTool({"good.song", "good.sfx"}, out.path, output), 0) << output;
    EXPECT_TRUE(output.empty()) << output;
    std::vector<std::string> files = oggFilesIn(out.path);
    // Puts the listing in a fixed order, so the comparison doesn't depend on the file system.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"good.ogg", "good1.ogg"}));
}

} // namespace
