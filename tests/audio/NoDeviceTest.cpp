/*
 * Checks that the sound engine keeps answering normally when OpenAL can open no device. The parent
 * test writes two good files and a broken one, then runs all engine calls in a child process,
 * which reports each failed check on stderr and sums them up in its exit status. The child must
 * choose the driver before initaudio, and the later checks build on the ids registered earlier.
 */
#include "MessageRecorder.h"
#include "OggFixture.h"
#include "TestFiles.h"
#include "audio/LevelMusic.h"
#include "audio/SoundEngine.h"

#include <AL/alc.h>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Runs in a child process: OpenAL reads its driver list once per process.
void runWithoutDevice(const std::string& good, const std::string& other, const std::string& bad) {
    int failures = 0;
    // Counts failures and carries on, so one run lists them all; the parent sees only the exit
    // status.
    const auto check = [&failures](bool ok, const char* what) {
        if (!ok) {
            std::fprintf(stderr, "failed: %s\n", what);
            ++failures;
        }
    };

    // No back-end of that name exists, so no device can be opened.
    setenv("ALSOFT_DRIVERS", "no-such-backend", 1);
    check(initaudio() == 1, "initaudio answers 1");
    check(alcGetCurrentContext() == nullptr, "there really is no context");

    MessageRecorder rec;
    check(addsound(good) == 0, "first sound is 0");
    check(addsound(bad) == -1, "broken file is -1");
    check(rec.messages.size() == 1, "one message for the broken file");
    // The broken file used up no id, so the next good one gets 1, not 2.
    check(addsound(other) == 1, "ids stay dense");
    check(addsound(good) == 2, "shared path registers again");
    check(soundcount() == 3, "three sounds");

    // Ids are truncated toward zero: 2.9 reaches sound 2 and -0.5 reaches sound 0, so all four are
    // valid.
    for (double id : {0.0, 1.0, 2.9, -0.5}) {
        check(playsound(id) == 1, "playsound");
        check(loopsound(id) == 1, "loopsound");
        check(setsoundvolume(id, 5000) == 1, "setsoundvolume");
        check(setsoundpitch(id, 39690) == 1, "setsoundpitch");
    }
    // With three sounds, 3.0 is the first id past the end.
    for (double id : {-1.0, 3.0, 100.0}) {
        check(playsound(id) == -1, "playsound of a bad id");
        check(loopsound(id) == -1, "loopsound of a bad id");
        check(setsoundvolume(id, 5000) == -1, "setsoundvolume of a bad id");
        check(setsoundpitch(id, 39690) == -1, "setsoundpitch of a bad id");
    }

    setLevelSongs({{"townsong", 0}, {"boat", 1}});
    playsoundforlevel("townsong");
    check(currentSong == 0, "town song selected");
    playsoundforlevel("boat");
    check(currentSong == 1, "boat song selected");
    playsoundforlevel("none");
    check(currentSong == -1 && currentSongName == "none", "silence selected");

    std::fflush(stdout);
    std::exit(failures == 0 ? 0 : 1);
}

TEST(SoundEngineWithoutDevice, RunsSilentAndAnswersAsUsual) {
    // The threadsafe style starts the test binary anew for the child, so no OpenAL state is
    // inherited from this process.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    TempDir dir;
    const std::string good = writeOggTone(dir.file("good.ogg"), {});
    const std::string other = writeOggTone(dir.file("other.ogg"), {2, 44100, 4410, 220.0, -1});
    const std::string bad = dir.file("bad.ogg");
    writeFile(bad, "not a sound");
    EXPECT_EXIT(runWithoutDevice(good, other, bad), testing::ExitedWithCode(0), "");
}

} // namespace
