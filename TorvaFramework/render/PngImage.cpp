#include "PngImage.h"

#include <climits>
#include <cstring>
#include <vector>

#include <stb_image.h>

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Signature, chunk length, "IHDR", width and height.
constexpr std::size_t kHeaderBytes = 24;

std::uint32_t bigEndian32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
           std::uint32_t(p[3]);
}

// Whether every chunk, from the header to the end chunk, lies inside the file. The
// decoder sets aside room for a chunk's stated length before it reads the chunk, so a
// file of a few bytes could otherwise make it ask for gigabytes.
bool chunksFitTheFile(const unsigned char* data, std::size_t size) {
    std::size_t at = sizeof kSignature;
    while (at + 12 <= size) {
        const std::size_t length = bigEndian32(data + at);
        if (length > size - at - 12)
            return false;
        if (std::memcmp(data + at + 4, "IEND", 4) == 0)
            return true;
        at += 12 + length;
    }
    return false;
}

} // namespace

void PngImage::PixelsFree::operator()(unsigned char* pixels) const {
    stbi_image_free(pixels);
}

std::optional<PngSize> pngHeaderSize(const unsigned char* data, std::size_t size) {
    if (!data || size < kHeaderBytes || std::memcmp(data, kSignature, sizeof kSignature) != 0 ||
        bigEndian32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return std::nullopt;
    const std::uint32_t width = bigEndian32(data + 16);
    const std::uint32_t height = bigEndian32(data + 20);
    if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX)
        return std::nullopt;
    return PngSize{static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
}

std::optional<PngImage> decodePng(const unsigned char* data, std::size_t size,
                                  std::int32_t maxSide) {
    const std::optional<PngSize> header = pngHeaderSize(data, size);
    if (!header || header->width > maxSide || header->height > maxSide || size > INT_MAX ||
        !chunksFitTheFile(data, size))
        return std::nullopt;
    int w = 0;
    int h = 0;
    int channels = 0;
    PngImage image;
    image.pixels.reset(stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4));
    // The decoder reads the same header; anything else would be a picture of another size
    // than the one checked.
    if (!image.pixels || w != header->width || h != header->height)
        return std::nullopt;
    image.width = w;
    image.height = h;

    // GL wants the bottom row first. Rows are swapped in place: the largest picture
    // allowed is big enough that a second copy of it would matter.
    const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
    std::vector<unsigned char> spare(rowBytes);
    unsigned char* pixels = image.pixels.get();
    for (int top = 0, bottom = h - 1; top < bottom; ++top, --bottom) {
        unsigned char* a = pixels + rowBytes * static_cast<std::size_t>(top);
        unsigned char* b = pixels + rowBytes * static_cast<std::size_t>(bottom);
        std::memcpy(spare.data(), a, rowBytes);
        std::memcpy(a, b, rowBytes);
        std::memcpy(b, spare.data(), rowBytes);
    }
    return image;
}
