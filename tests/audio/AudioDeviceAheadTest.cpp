// The output device opened and its context made on a thread of their own while the
// window is made: initaudio must end up exactly where it does when it opens them itself,
// with a device and without one.
#include "audio/AudioDeviceAhead.h"
#include "AudioTestSetup.h"
#include "OggFixture.h"
#include "StdoutCapture.h"
#include "audio/SoundEngine.h"

#include <AL/alc.h>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Runs in a child process: OpenAL reads its driver list once per process.
void openAheadThenInit(const char* drivers, const std::string& tone) {
    if (drivers)
        setenv("ALSOFT_DRIVERS", drivers, 1);
    openAudioDeviceAhead();
    openAudioDeviceAhead(); // a second call opens nothing more
    const bool answered = initaudio() == 1;
    ALCcontext* context = alcGetCurrentContext();
    const bool taken = !takeAudioOpenedAhead();
    double id = -1;
    traceOf([&] { id = addsound(tone); });
    const bool registered = id == 0 && playsound(id) == 1;
    const bool playing = sourceInt(soundsource(id), AL_SOURCE_STATE) == AL_PLAYING;

    bool ok = answered && taken && registered;
    if (drivers)
        ok = ok && !context;
    else
        ok = ok && context && alcGetContextsDevice(context) && playing;
    std::fprintf(stderr, "answered %d context %p taken %d registered %d playing %d\n", answered,
                 static_cast<void*>(context), taken, registered, playing);
    std::exit(ok ? 0 : 1);
}

struct Case {
    const char* name;
    const char* drivers; // null: the test's own wave device
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class AudioDeviceAhead : public testing::TestWithParam<Case> {};

TEST_P(AudioDeviceAhead, InitaudioTakesWhatWasOpenedAhead) {
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    TempDir dir;
    const std::string tone = writeOggTone(dir.file("tone.ogg"), {});
    EXPECT_EXIT(openAheadThenInit(GetParam().drivers, tone), testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Devices, AudioDeviceAhead,
                         testing::Values(Case{"WaveDevice", nullptr},
                                         Case{"NoDevice", "no-such-backend"}),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

} // namespace
