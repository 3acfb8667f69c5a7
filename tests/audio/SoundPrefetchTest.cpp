// Sounds read and checked ahead of their registration, the long ones decoded later still:
// registration must answer, trace and report exactly as it does without the prefetch, and
// a sound must play its whole file however early it is played.
#include "audio/SoundPrefetch.h"
#include "AudioTestSetup.h"
#include "MessageRecorder.h"
#include "OggFixture.h"
#include "StdoutCapture.h"
#include "audio/SoundEngine.h"

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

namespace {

using SoundPrefetch = AudioTest;

struct Registered {
    std::string path;
    int channels;
    int rate;
    long frames; // 0: the file is no sound and is refused
};

// The trace with OpenAL's source names left out.
std::string withoutSourceNames(const std::string& trace) {
    return std::regex_replace(trace, std::regex("source = [0-9]+ /"), "source = ? /");
}

// What a plain registration of `files` in order gives: the trace (without source names),
// and each file's id.
std::string plainTrace(const std::vector<Registered>& files, std::vector<double>& ids) {
    std::string trace;
    int sources = 0;
    double next = 0;
    std::vector<std::string> seen;
    for (const Registered& file : files) {
        ++sources;
        const bool old = std::find(seen.begin(), seen.end(), file.path) != seen.end();
        seen.push_back(file.path);
        trace += "source = ? / " + std::to_string(sources) + "\n";
        trace += (old ? "OLD BUFFER: " : "NEW BUFFER: ") + file.path + "\n";
        if (file.frames == 0) {
            ids.push_back(-1);
            continue;
        }
        trace += "wrapperID = " + std::to_string(static_cast<int>(next)) + "\n";
        ids.push_back(next++);
    }
    return trace;
}

// Plays every sound that registered and checks its buffer holds its whole file.
void expectEachPlaysItsWholeFile(const std::vector<Registered>& files,
                                 const std::vector<double>& ids) {
    std::vector<ALint> buffers;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (ids[i] < 0)
            continue;
        EXPECT_EQ(playsound(ids[i]), 1);
        const ALuint source = soundsource(ids[i]);
        EXPECT_EQ(sourceInt(source, AL_SOURCE_STATE), AL_PLAYING) << files[i].path;
        const auto buffer = static_cast<ALuint>(sourceInt(source, AL_BUFFER));
        ASSERT_NE(buffer, 0u) << files[i].path;
        EXPECT_EQ(static_cast<ALint>(bufferCache.at(files[i].path).buffer),
                  static_cast<ALint>(buffer));
        EXPECT_EQ(bufferInt(buffer, AL_CHANNELS), files[i].channels) << files[i].path;
        EXPECT_EQ(bufferInt(buffer, AL_FREQUENCY), files[i].rate) << files[i].path;
        EXPECT_EQ(bufferInt(buffer, AL_SIZE), 2 * files[i].channels * files[i].frames)
            << files[i].path;
        alSourceStop(source);
    }
}

class Files {
  public:
    explicit Files(const TempDir& dir) {
        effect = {writeOggTone(dir.file("effect.ogg"), {1, 22050, 11025, 440.0, -1}), 1, 22050,
                  11025};
        // Long enough to be decoded after its check: the game's songs are.
        song = {writeOggTone(dir.file("song.ogg"), {2, 44100, 160000, 300.0, -1}), 2, 44100,
                160000};
        otherSong = {writeOggTone(dir.file("other.ogg"), {1, 22050, 300000, 500.0, -1}), 1, 22050,
                     300000};
        broken = {dir.file("broken.ogg"), 0, 0, 0};
        writeFile(broken.path, "OggS and then nothing that decodes");
    }
    Registered effect, song, otherSong, broken;
};

std::vector<std::string> pathsOf(const std::vector<Registered>& files) {
    std::vector<std::string> paths;
    for (const Registered& file : files)
        paths.push_back(file.path);
    return paths;
}

TEST_F(SoundPrefetch, RegistrationAnswersAsWithoutItAndEverySoundPlaysItsWholeFile) {
    const Files f(dir);
    // A song twice (the second registration shares its buffer), a broken file between.
    const std::vector<Registered> files = {f.song, f.effect, f.broken, f.otherSong, f.song};
    std::vector<double> expectedIds;
    const std::string expectedTrace = plainTrace(files, expectedIds);

    prefetchSounds(pathsOf(files));
    MessageRecorder messages;
    std::vector<double> ids;
    const std::string trace = traceOf([&] {
        for (const Registered& file : files)
            ids.push_back(addsound(file.path));
    });
    endSoundPrefetch();

    EXPECT_EQ(withoutSourceNames(trace), expectedTrace);
    EXPECT_EQ(ids, expectedIds);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "Failed to load sound:\n" + f.broken.path);
    // The songs count for their whole length from registration on, as if decoded then.
    EXPECT_EQ(decodedAudioBytes(), sizeof(short) * (2 * 160000 + 11025 + 300000));
    // Played in an order of their own, and the song's second sound before its first.
    expectEachPlaysItsWholeFile({files[4], files[3], files[1], files[0]},
                                {ids[4], ids[3], ids[1], ids[0]});
    EXPECT_EQ(sourceInt(soundsource(ids[0]), AL_BUFFER), sourceInt(soundsource(ids[4]), AL_BUFFER));
}

TEST_F(SoundPrefetch, FilesNotRegisteredBeforeItEndsAreReadAtRegistration) {
    const Files f(dir);
    prefetchSounds({f.song.path, f.otherSong.path, f.effect.path});
    std::vector<double> ids;
    traceOf([&] { ids.push_back(addsound(f.song.path)); });
    endSoundPrefetch();
    // Rewritten after the worker read it: what counts is the file at registration.
    const Registered shorter = {writeOggTone(f.otherSong.path, {1, 22050, 5000, 500.0, -1}), 1,
                                22050, 5000};
    traceOf([&] {
        ids.push_back(addsound(shorter.path));
        ids.push_back(addsound(f.effect.path));
    });

    EXPECT_EQ(ids, (std::vector<double>{0, 1, 2}));
    expectEachPlaysItsWholeFile({f.effect, shorter, f.song}, {ids[2], ids[1], ids[0]});
}

TEST_F(SoundPrefetch, ALoopedSongLoopsItsWholeFile) {
    const Files f(dir);
    prefetchSounds({f.song.path});
    const double id = quietAddsound(f.song.path);
    ASSERT_EQ(loopsound(id), 1);
    const ALuint source = soundsource(id);
    EXPECT_EQ(sourceInt(source, AL_LOOPING), AL_TRUE);
    EXPECT_EQ(sourceInt(source, AL_SOURCE_STATE), AL_PLAYING);
    EXPECT_EQ(bufferInt(static_cast<ALuint>(sourceInt(source, AL_BUFFER)), AL_SIZE),
              2 * 2 * 160000);
    alSourceStop(source);
}

} // namespace
