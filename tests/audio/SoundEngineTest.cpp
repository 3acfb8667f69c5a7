/*
 * Tests the sound engine's registration and its play, loop, volume and pitch calls against real
 * OpenAL objects. Each test writes small tones into a temporary directory, registers them to get
 * ids, calls the engine by id and then reads the state back from the source or buffer behind that
 * id. Return values and OpenAL state are compared separately, so a call that answers correctly but
 * reaches the wrong source still fails. The timed tests depend on tone lengths chosen to outlast,
 * or to end within, the wait.
 */
#include "audio/SoundEngine.h"
#include "AudioTestSetup.h"
#include "MessageRecorder.h"
#include "OggFixture.h"
#include "StdoutCapture.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>

namespace {

using SoundEngine = AudioTest;

// Two files are registered three times, the first one again at the end, to tell what belongs to a
// registration (id, source, trace lines) from what belongs to a file (buffer, cache entry).
TEST_F(SoundEngine, RegistrationGivesDenseIdsTracesAndSharesBuffers) {
    const std::string a = writeOggTone(dir.file("a.ogg"), {1, 22050, 11025, 440.0, -1});
    const std::string b = writeOggTone(dir.file("b.ogg"), {2, 44100, 4410, 300.0, -1});
    MessageRecorder rec;
    double ids[3] = {};
    const std::string trace = traceOf([&] {
        ids[0] = addsound(a);
        ids[1] = addsound(b);
        ids[2] = addsound(a);
    });

    EXPECT_EQ(ids[0], 0);
    EXPECT_EQ(ids[1], 1);
    EXPECT_EQ(ids[2], 2);
    EXPECT_EQ(soundcount(), 3);
    EXPECT_TRUE(rec.messages.empty());

    const ALuint s0 = soundsource(0), s1 = soundsource(1), s2 = soundsource(2);
    EXPECT_NE(s0, 0u);
    EXPECT_NE(s0, s1);
    EXPECT_NE(s1, s2);
    EXPECT_NE(s0, s2);
    // The number after the slash counts sources and so runs one ahead of the id. Source names are
    // chosen by OpenAL, which is why they are read back and not written as constants.
    const std::string expected =
        "source = " + std::to_string(s0) + " / 1\nNEW BUFFER: " + a + "\nwrapperID = 0\n" +
        "source = " + std::to_string(s1) + " / 2\nNEW BUFFER: " + b + "\nwrapperID = 1\n" +
        "source = " + std::to_string(s2) + " / 3\nOLD BUFFER: " + a + "\nwrapperID = 2\n";
    EXPECT_EQ(trace, expected);

    // The second registration of a.ogg shares the first one's buffer through its own source.
    const ALint bufferA = sourceInt(s0, AL_BUFFER);
    const ALint bufferB = sourceInt(s1, AL_BUFFER);
    EXPECT_NE(bufferA, 0);
    EXPECT_NE(bufferA, bufferB);
    EXPECT_EQ(sourceInt(s2, AL_BUFFER), bufferA);
    // Three registrations of two paths leave two cache entries, keyed by path.
    EXPECT_EQ(bufferCache.size(), 2u);
    EXPECT_EQ(static_cast<ALint>(bufferCache.at(a).buffer), bufferA);

    // The whole stream is in the buffer as 16-bit PCM in the file's own layout and rate.
    const auto a0 = static_cast<ALuint>(bufferA), b0 = static_cast<ALuint>(bufferB);
    EXPECT_EQ(bufferInt(a0, AL_FREQUENCY), 22050);
    EXPECT_EQ(bufferInt(a0, AL_CHANNELS), 1);
    EXPECT_EQ(bufferInt(a0, AL_BITS), 16);
    // Two bytes per sample give 22050 bytes for the mono file; the stereo one below needs 2 * 2 *
    // 4410 = 17640. A missing tail of the stream would show up here.
    EXPECT_EQ(bufferInt(a0, AL_SIZE), 2 * 11025);
    EXPECT_EQ(bufferInt(b0, AL_FREQUENCY), 44100);
    EXPECT_EQ(bufferInt(b0, AL_CHANNELS), 2);
    EXPECT_EQ(bufferInt(b0, AL_SIZE), 2 * 2 * 4410);

    for (ALuint s : {s0, s1, s2}) {
        EXPECT_FLOAT_EQ(sourceFloat(s, AL_GAIN), 1.0f);
        EXPECT_FLOAT_EQ(sourceFloat(s, AL_PITCH), 1.0f);
        // Registration alone must not start a sound.
        EXPECT_EQ(sourceInt(s, AL_SOURCE_STATE), AL_INITIAL);
    }
}

// Every operation on every kind of id: which sound it reaches, and its answer.
TEST_F(SoundEngine, IdsAreTruncatedTowardZeroAndCheckedAgainstTheTable) {
    // One second long, so a sound just started is still playing when its state is read.
    const std::string tone = writeOggTone(dir.file("t.ogg"), {1, 22050, 22050, 440.0, -1});
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(quietAddsound(tone), i);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The extreme ids catch careless conversion: 4294967296 is 2 to the 32nd and would wrap to 0
    // in 32 bits, and NaN compares false with every bound. Truncation makes -0.99 valid while -1
    // is not.
    struct Case {
        double id;
        int index; // -1: no sound
    } cases[] = {
        {0, 0},    {2, 2},     {2.7, 2},   {-0.5, 0},   {-0.99, 0},   {1.999, 1},         {-1, -1},
        {3, -1},   {3.5, -1},  {-1.5, -1}, {1e300, -1}, {-1e300, -1}, {4294967296.0, -1}, {nan, -1},
        {inf, -1}, {-inf, -1},
    };
    double volume = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE("id " + std::to_string(c.id));
        EXPECT_EQ(soundindex(c.id), c.index);
        // An id that reaches no sound yields source 0, the name OpenAL never gives to a real
        // source.
        EXPECT_EQ(soundsource(c.id), c.index < 0 ? 0u : soundsource(c.index));

        volume += 100; // a value no earlier case used, so a stray write shows
        const double answer = c.index < 0 ? -1 : 1;
        EXPECT_EQ(setsoundvolume(c.id, volume), answer);
        EXPECT_EQ(setsoundpitch(c.id, volume * 2), answer);
        for (int i = 0; i < 3; ++i) {
            const bool reached = i == c.index;
            // Comparing with reached checks both directions: the addressed source must hold the
            // new value and the other two must not. In the first case volume is 200, so the gain
            // sought is 0.02 and the pitch 400 / 44100.
            EXPECT_EQ(sourceFloat(soundsource(i), AL_GAIN) == static_cast<float>(volume / 10000),
                      reached)
                << i;
            EXPECT_EQ(sourceFloat(soundsource(i), AL_PITCH) ==
                          static_cast<float>(volume * 2 / 44100),
                      reached)
                << i;
        }

        EXPECT_EQ(loopsound(c.id), answer);
        EXPECT_EQ(playsound(c.id), answer);
        for (int i = 0; i < 3; ++i) {
            const bool reached = i == c.index;
            EXPECT_EQ(sourceInt(soundsource(i), AL_SOURCE_STATE) == AL_PLAYING, reached) << i;
            // Stopping and rewinding all three lets the next case start with nothing playing, so a
            // sound left over cannot pass for one that was reached.
            alSourceStop(soundsource(i));
            alSourceRewind(soundsource(i));
        }
    }
    EXPECT_EQ(soundcount(), 3);
}

TEST_F(SoundEngine, VolumeAndPitchReachTheSourceClampedOnlyBelowZero) {
    const double id = quietAddsound(writeOggTone(dir.file("t.ogg"), {}));
    ASSERT_EQ(id, 0);
    const ALuint source = soundsource(id);

    // Gain is the value over 10000 and pitch the value over 44100, so 7000 gives 0.7 and about
    // 0.159. Negative values become 0, while large ones pass through: 1e6 gives a gain of 100.
    struct Case {
        double value;
        float gain;  // from setsoundvolume(value)
        float pitch; // from setsoundpitch(value)
    } cases[] = {
        {-5, 0.0f, 0.0f},
        {-1e9, 0.0f, 0.0f},
        {0, 0.0f, 0.0f},
        {7000, 0.7f, 7000.0f / 44100},
        {10000, 1.0f, 10000.0f / 44100},
        {20000, 2.0f, 20000.0f / 44100},
        {39690, 3.969f, 0.9f},
        {44100, 4.41f, 1.0f},
        {48510, 4.851f, 1.1f},
        {1e6, 100.0f, 1e6f / 44100},
    };
    // All values go to the same source in turn, so each call must replace the earlier setting, not
    // add to it.
    for (const Case& c : cases) {
        SCOPED_TRACE("value " + std::to_string(c.value));
        EXPECT_EQ(setsoundvolume(id, c.value), 1);
        EXPECT_EQ(setsoundpitch(id, c.value), 1);
        EXPECT_FLOAT_EQ(sourceFloat(source, AL_GAIN), c.gain);
        EXPECT_FLOAT_EQ(sourceFloat(source, AL_PITCH), c.pitch);
    }
}

TEST_F(SoundEngine, PlayingAPlayingSoundRestartsIt) {
    // Two seconds, so it is still playing when played again.
    const double id =
        quietAddsound(writeOggTone(dir.file("long.ogg"), {1, 22050, 44100, 440.0, -1}));
    ASSERT_EQ(id, 0);
    const ALuint source = soundsource(id);

    EXPECT_EQ(playsound(id), 1);
    // About 8820 of the 44100 frames pass in this time, enough to make a restart plain in the
    // offset.
    sleepMs(400);
    const ALint before = sourceInt(source, AL_SAMPLE_OFFSET);
    ASSERT_EQ(sourceInt(source, AL_SOURCE_STATE), AL_PLAYING);
    // Had the sound ended or not yet moved, the comparison after the second call would prove
    // nothing, so the test stops here.
    ASSERT_GT(before, 0);

    EXPECT_EQ(playsound(id), 1);
    EXPECT_EQ(sourceInt(source, AL_SOURCE_STATE), AL_PLAYING);
    // A call that let the sound run on would leave the offset at or beyond the earlier one.
    EXPECT_LT(sourceInt(source, AL_SAMPLE_OFFSET), before);
}

TEST_F(SoundEngine, PlaysoundPlaysOnceAndLoopsoundKeepsLooping) {
    // A tenth of a second each; the same file twice, so the two share one buffer.
    const std::string path = writeOggTone(dir.file("short.ogg"), {1, 22050, 2205, 440.0, -1});
    const double once = quietAddsound(path);
    const double looped = quietAddsound(path);
    ASSERT_EQ(once, 0);
    ASSERT_EQ(looped, 1);

    EXPECT_EQ(playsound(once), 1);
    EXPECT_EQ(loopsound(looped), 1);
    // Looping belongs to the source, so the two differ here although they play the same buffer.
    EXPECT_EQ(sourceInt(soundsource(once), AL_LOOPING), AL_FALSE);
    EXPECT_EQ(sourceInt(soundsource(looped), AL_LOOPING), AL_TRUE);

    // The two tones are equally long and the looped one started right after the first, so its
    // still playing once the first has stopped shows that it repeats.
    waitUntilStopped(soundsource(once));
    EXPECT_EQ(sourceInt(soundsource(once), AL_SOURCE_STATE), AL_STOPPED);
    EXPECT_EQ(sourceInt(soundsource(looped), AL_SOURCE_STATE), AL_PLAYING);

    // Each call sets looping afresh: the looping sound played once ends too.
    EXPECT_EQ(playsound(looped), 1);
    // The flag is read at once, and then the sound is awaited to show that it really comes to an
    // end.
    EXPECT_EQ(sourceInt(soundsource(looped), AL_LOOPING), AL_FALSE);
    waitUntilStopped(soundsource(looped));
    EXPECT_EQ(sourceInt(soundsource(looped), AL_SOURCE_STATE), AL_STOPPED);
}

} // namespace
