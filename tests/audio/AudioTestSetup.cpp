#include "AudioTestSetup.h"

#include "audio/SoundEngine.h"

#include "StdoutCapture.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {
// The suite plays through OpenAL Soft's file-writing back-end, also when it is started
// without the config that test.sh passes in.
const bool alsoftConfigured =
    setenv("ALSOFT_CONF", TQ_SOURCE_DIR "/tests/alsoft.conf", /*overwrite=*/0) == 0;
} // namespace

// stb_vorbis leaks a few temporary blocks when it gives up on a damaged setup header.
// That is its own bookkeeping, bounded and harmless; the sanitizer build should not fail
// the suites that feed it damaged files on purpose.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libstb.so\n";
}

void AudioTest::SetUp() {
    ASSERT_TRUE(alsoftConfigured);
    ASSERT_EQ(soundcount(), 0) << "each test needs a process of its own";
    initaudio();
}

double AudioTest::quietAddsound(const std::string& path) {
    double id = -1;
    traceOf([&] { id = addsound(path); });
    return id;
}

ALint sourceInt(ALuint source, ALenum what) {
    ALint value = -12345;
    alGetSourcei(source, what, &value);
    return value;
}

float sourceFloat(ALuint source, ALenum what) {
    ALfloat value = -12345.0f;
    alGetSourcef(source, what, &value);
    return value;
}

ALint bufferInt(ALuint buffer, ALenum what) {
    ALint value = -12345;
    alGetBufferi(buffer, what, &value);
    return value;
}

void waitUntilStopped(ALuint source) {
    for (int i = 0; i < 300 && sourceInt(source, AL_SOURCE_STATE) == AL_PLAYING; ++i)
        sleepMs(20);
}

void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
