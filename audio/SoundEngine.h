#pragma once

#include "SoundBuffer.h"
#include "SoundWrapper.h"

#include <AL/al.h>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

struct DecodedSound;

// The one sound engine of the process. A sound id is a double holding the index of a
// registered sound in wrapperTable; -1 means none. Every operation truncates the id
// toward zero and answers 1 for success and -1 for a bad id.
//
// Call initaudio once, then register every sound with addsound at start-up. Without an
// output device everything still answers the same; the game is just silent.

// Registered sounds in registration order; an id is an index into it.
extern std::vector<SoundWrapper> wrapperTable;
// Decoded files by resource path. A path that failed to load stays, so it is neither
// decoded nor reported a second time.
extern std::map<std::string, SoundBuffer> bufferCache;
// Scales every volume; 1.0 from initaudio on.
extern double masterVolume;

// The decoded audio all sounds together may hold, in bytes: the game's 39 sounds take
// 12.6 MB, this is ten times that (one stereo sound of the longest length allowed fits).
// A sound that would go over it is refused like a broken file, before its samples are
// allocated. Decoding needs little beside the samples (the file, at most
// kMaxSoundFileBytes, and the decoder's own few hundred KB), so with the picture's
// budget (kMaxImageDecodeBytes) the game stays far under 600 MB whatever its files hold.
constexpr std::size_t kMaxDecodedAudioBytes = std::size_t(128) << 20;
// The decoded audio held so far, in bytes.
std::size_t decodedAudioBytes();
// What is left of kMaxDecodedAudioBytes once `decodedBytes` are held, in 16-bit values:
// the most the next sound may decode to.
constexpr std::size_t decodedAudioBudgetValues(std::size_t decodedBytes) {
    return (kMaxDecodedAudioBytes - decodedBytes) / sizeof(short);
}
// No sound file of the game comes near this; a larger one is refused unread.
constexpr std::size_t kMaxSoundFileBytes = std::size_t(16) << 20;

// Opens the default device, makes its context current and places the listener. Takes
// the device and context opened ahead (AudioDeviceAhead.h) when start-up opened them.
double initaudio();

// Deletes every source and buffer, and closes the context and the device, once the
// program has ended; every sound is forgotten. initaudio may open them again.
void closeaudio();

// Registers the sound at `path` (a resPath): decodes it once into a buffer shared by all
// sounds of that path and gives it a source of its own. Answers the new id, or -1 when
// the file cannot be decoded; a failure does not use up an id. A song that the start-up
// prefetch has checked but not yet decoded gets its samples, and its source the buffer,
// when it is first played.
double addsound(const std::string& path);

// A song registered while still waiting for its samples gets them now, ahead of its
// first play (which then only attaches the buffer). For a platform that decodes the
// songs on the main thread between frames; nothing for a path that is not waiting.
void fillwaitingbuffer(const std::string& path, const DecodedSound& sound);

// The steps of addsound.
ALuint makesource();
bool attachbuffer(ALuint source, const std::string& path);
bool loadsoundbuffer(SoundBuffer& record, const std::string& path);

// Plays the sound once, or looping, from its beginning (a playing sound restarts).
double playsound(double id);
double loopsound(double id);
// value on a 0 to 10000 scale for gain 0 to 1, no upper limit; negatives count as 0.
double setsoundvolume(double id, double value);
// value is a sample rate, 44100 being normal speed; negatives count as 0.
double setsoundpitch(double id, double value);

// Mute: all sound, music and effects alike, off or back on, at any moment (also before
// initaudio, which then starts muted). Each sound keeps its own volume meanwhile; only
// the listener's gain goes to 0.
void setmuted(bool muted);
bool ismuted();

// The index an id addresses, or -1 when it addresses no registered sound.
int soundindex(double id);
// The OpenAL source of a sound, 0 for a bad id.
ALuint soundsource(double id);
// How many sounds are registered.
int soundcount();
