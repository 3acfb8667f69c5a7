#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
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

struct stb_vorbis;
struct OggDecoderCloser {
    void operator()(stb_vorbis* decoder) const;
};

// decodeOggVorbis in two steps. `start` makes every check decodeOggVorbis makes and
// decodes the first samples, so once it succeeds the stream is known to decode; `finish`
// decodes the rest and gives exactly what decodeOggVorbis would have. Start-up uses the
// two steps to report a bad song at once while leaving most of its decoding for later.
// The bytes given to `start` must stay where they are until `finish` is done.
class OggDecoding {
  public:
    // False, with the same trace or refusal line as decodeOggVorbis, when it would give
    // nothing back.
    bool start(const char* data, std::size_t size, std::size_t maxValues,
               std::string* refusal = nullptr);
    // The 16-bit values the whole stream is expected to fill, all channels: its stated
    // length. Never fewer than `finish` gives.
    std::size_t values() const { return wanted; }
    // Decodes up to `values` more 16-bit values (at least one frame); false once the
    // whole stream is in, after which finish only hands the samples over. For a caller
    // that spreads a decoding out over time. Only after a successful start.
    bool decodeMore(std::size_t values);
    // Only after a successful start, and once.
    DecodedSound finish();

  private:
    std::unique_ptr<stb_vorbis, OggDecoderCloser> decoder;
    DecodedSound sound;
    std::size_t wanted = 0;
    std::size_t filled = 0;
    bool ended = false; // the stream gave no more samples before its stated length
};
