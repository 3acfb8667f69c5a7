#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A whole Ogg Vorbis stream as 16-bit PCM, ready for one OpenAL buffer.
struct DecodedSound {
    int channels = 0;
    int sampleRate = 0;
    std::vector<short> samples; // interleaved by channel
};

// The longest sound the game decodes: ten minutes at 48 kHz, far above any song of the
// game (the longest plays about a minute). A tiny file can claim hours of audio (packets
// of one byte each decode to a whole block), so the length is checked before anything
// is allocated.
constexpr std::size_t kMaxSoundFrames = std::size_t(10) * 60 * 48000;

// Decodes a complete Ogg Vorbis file held in memory. Nothing comes back for a damaged or
// cut file, or one OpenAL cannot take as it is: more than two channels, a sample rate or
// a length of zero, or no sample at all; nor for a stream longer than kMaxSoundFrames or
// one whose samples would be more than `maxValues` (16-bit values, all channels). Never
// reads outside `data`, and never holds more than the stream's stated length. A stream
// refused for its length is traced ("sound too long: ..."); with `refusal` given, that
// line goes there instead, for a caller that decodes off the main thread and traces later.
std::optional<DecodedSound> decodeOggVorbis(const char* data, std::size_t size,
                                            std::size_t maxValues = SIZE_MAX,
                                            std::string* refusal = nullptr);
