#pragma once

#include <cstddef>
#include <optional>
#include <vector>

// A whole Ogg Vorbis stream as 16-bit PCM, ready for one OpenAL buffer.
struct DecodedSound {
    int channels = 0;
    int sampleRate = 0;
    std::vector<short> samples; // interleaved by channel
};

// Decodes a complete Ogg Vorbis file held in memory. Nothing comes back for a damaged or
// cut file, or one OpenAL cannot take as it is: more than two channels, a sample rate or
// a length of zero, or no sample at all. Never reads outside `data`.
std::optional<DecodedSound> decodeOggVorbis(const char* data, std::size_t size);
