#include "OggDecoder.h"

#include "OggHeaderCheck.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>

namespace {

// The stream length comes from the last page's granule position, which a damaged file
// can set to anything up to the length limit. Reserving is capped so such a file cannot
// ask for the whole limit up front; the vector then only grows with samples that really
// decode, and never past the stated length.
constexpr std::size_t kReserveLimit = std::size_t(16) << 20;
// Decoding in slices lets the loop stop at the real end of the stream.
constexpr std::size_t kSliceValues = std::size_t(1) << 18;
// What `start` decodes: enough to know that samples come out, a few milliseconds of
// sound. Even, so that it holds whole frames of one or two channels.
constexpr std::size_t kFirstSliceValues = 4096;
// alBufferData takes its byte size as an int.
constexpr std::size_t kMaxValues = INT_MAX / 2;

} // namespace

void OggDecoderCloser::operator()(stb_vorbis* decoder) const {
    stb_vorbis_close(decoder);
}

std::optional<DecodedSound> decodeOggVorbis(const char* data, std::size_t size,
                                            std::size_t maxValues, std::string* refusal) {
    OggDecoding decoding;
    if (!decoding.start(data, size, maxValues, refusal))
        return std::nullopt;
    return decoding.finish();
}

bool OggDecoding::start(const char* data, std::size_t size, std::size_t maxValues,
                        std::string* refusal) {
    if (size == 0 || size > INT_MAX || !oggVorbisLooksIntact(data, size))
        return false;
    int error = 0;
    decoder.reset(stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(data),
                                         static_cast<int>(size), &error, nullptr));
    // "Needs more data" (1) is no error by itself, but without a decoder there is nothing
    // to read.
    if (!decoder || error > 1)
        return false;

    const stb_vorbis_info info = stb_vorbis_get_info(decoder.get());
    const unsigned int length = stb_vorbis_stream_length_in_samples(decoder.get());
    // OpenAL has 16-bit formats for one and two channels only; anything else would be
    // uploaded with a wrong layout.
    if (info.channels < 1 || info.channels > 2 || info.sample_rate == 0 ||
        info.sample_rate > INT_MAX || length == 0)
        return false;
    const std::size_t channels = static_cast<std::size_t>(info.channels);
    if (length > kMaxSoundFrames || channels * length > maxValues) {
        char line[96];
        std::snprintf(line, sizeof line, "sound too long: %u samples of %i channels\n", length,
                      info.channels);
        if (refusal)
            *refusal = line;
        else
            std::fputs(line, stdout);
        return false;
    }
    wanted = std::min(channels * length, kMaxValues / channels * channels);

    sound.channels = info.channels;
    sound.sampleRate = static_cast<int>(info.sample_rate);
    sound.samples.reserve(std::min(wanted, kReserveLimit));
    // Slices hold whole frames: the slice sizes are even, wanted a multiple of channels.
    const std::size_t first = std::min(wanted, kFirstSliceValues);
    sound.samples.resize(first);
    const int frames = stb_vorbis_get_samples_short_interleaved(
        decoder.get(), info.channels, sound.samples.data(), static_cast<int>(first));
    if (frames <= 0)
        return false;
    filled = static_cast<std::size_t>(frames) * channels;
    return true;
}

bool OggDecoding::decodeMore(std::size_t values) {
    if (ended || filled >= wanted)
        return false;
    // Slices hold whole frames: wanted is a multiple of channels.
    const std::size_t channels = static_cast<std::size_t>(sound.channels);
    const std::size_t slice =
        std::max(channels, std::min({wanted - filled, values, kSliceValues}) / channels * channels);
    sound.samples.resize(filled + slice);
    const int frames = stb_vorbis_get_samples_short_interleaved(
        decoder.get(), sound.channels, sound.samples.data() + filled, static_cast<int>(slice));
    if (frames <= 0) {
        ended = true;
        return false;
    }
    filled += static_cast<std::size_t>(frames) * channels;
    return filled < wanted;
}

DecodedSound OggDecoding::finish() {
    while (decodeMore(kSliceValues)) {
    }
    sound.samples.resize(filled);
    decoder.reset();
    return std::move(sound);
}
