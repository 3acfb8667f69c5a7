#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

// The width and height a PNG file states in its header.
struct PngSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The size from the header of a PNG held in memory: the eight-byte PNG signature, then
// the IHDR chunk. None when the bytes do not begin that way or state a size of zero or
// one beyond 2^31 - 1. Reads nothing beyond the first 24 bytes.
std::optional<PngSize> pngHeaderSize(const unsigned char* data, std::size_t size);

// What decoding one picture may take at once, in bytes: the game's sheet (1024 x 1024)
// takes 12 MB; this allows ten times a 2048 x 2048 sheet. Together with the sounds'
// budget (audio/SoundEngine.h) it keeps the game far under 600 MB whatever its files hold.
constexpr std::size_t kMaxImageDecodeBytes = std::size_t(128) << 20;

// An upper bound of the memory the image library takes at once to decode the PNG whose
// header begins `data` into 8-bit RGBA, worked out from the header alone (size, bit
// depth, colour type, interlacing). None when there is no valid header.
std::optional<std::size_t> pngDecodeBytes(const unsigned char* data, std::size_t size);

// A decoded picture: 8-bit RGBA, rows bottom first as GL wants them.
struct PngImage {
    struct PixelsFree {
        void operator()(unsigned char* pixels) const;
    };
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::unique_ptr<unsigned char, PixelsFree> pixels; // width x height x 4 bytes
};

// Decodes a PNG held in memory. Only a PNG is accepted (the image library would take
// other formats too), and its header is read first: a picture wider or taller than
// `maxSide`, or one whose decoding would take more than kMaxImageDecodeBytes, is refused
// before a single pixel is allocated, and so is a file whose chunks do not all lie
// inside it up to the end chunk, or whose image data inflates to more than its header
// allows (the image library would grow its buffer for that up to 4 GB). None as well for
// anything the decoder cannot read.
std::optional<PngImage> decodePng(const unsigned char* data, std::size_t size,
                                  std::int32_t maxSide);
