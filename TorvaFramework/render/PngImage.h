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
// `maxSide` is refused before a single pixel is allocated, and so is a file whose chunks
// do not all lie inside it up to the end chunk. None as well for anything the decoder
// cannot read.
std::optional<PngImage> decodePng(const unsigned char* data, std::size_t size,
                                  std::int32_t maxSide);
