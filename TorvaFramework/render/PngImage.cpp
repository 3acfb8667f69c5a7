#include "PngImage.h"

#include <climits>
#include <cstdint>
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

// What the header says beyond the size.
struct PngFormat {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    unsigned depth = 0;    // bits per sample
    unsigned channels = 0; // samples per pixel in the file
    bool interlaced = false;
};

std::optional<PngFormat> pngFormat(const unsigned char* data, std::size_t size) {
    // Width, height, then depth, colour type, compression, filter and interlace bytes.
    const std::optional<PngSize> header = pngHeaderSize(data, size);
    if (!header || size < kHeaderBytes + 5)
        return std::nullopt;
    PngFormat format;
    format.width = static_cast<std::uint64_t>(header->width);
    format.height = static_cast<std::uint64_t>(header->height);
    format.depth = data[24];
    const unsigned colour = data[25];
    format.channels = colour == 0 ? 1 : colour == 2 ? 3 : colour == 3 ? 1 : colour == 4 ? 2 : 4;
    const bool depthFits = format.depth == 1 || format.depth == 2 || format.depth == 4 ||
                           format.depth == 8 || format.depth == 16;
    if (!depthFits || (colour != 0 && colour != 2 && colour != 3 && colour != 4 && colour != 6) ||
        data[28] > 1)
        return std::nullopt;
    format.interlaced = data[28] == 1;
    return format;
}

// The bytes of filtered rows the image data inflates to: every pass of an interlaced
// picture has its own rows, each with a filter byte.
std::uint64_t rawBytes(const PngFormat& f) {
    auto rows = [&](std::uint64_t w, std::uint64_t h) -> std::uint64_t {
        return w && h ? ((w * f.channels * f.depth + 7) / 8 + 1) * h : 0;
    };
    if (!f.interlaced)
        return rows(f.width, f.height);
    static const unsigned x0[7] = {0, 4, 0, 2, 0, 1, 0};
    static const unsigned y0[7] = {0, 0, 4, 0, 2, 0, 1};
    static const unsigned dx[7] = {8, 8, 4, 4, 2, 2, 1};
    static const unsigned dy[7] = {8, 8, 8, 4, 4, 2, 2};
    std::uint64_t total = 0;
    for (int p = 0; p < 7; ++p) {
        const std::uint64_t w = f.width > x0[p] ? (f.width - x0[p] + dx[p] - 1) / dx[p] : 0;
        const std::uint64_t h = f.height > y0[p] ? (f.height - y0[p] + dy[p] - 1) / dy[p] : 0;
        total += rows(w, h);
    }
    return total;
}

// The image data chunks, joined, as the inflater wants them.
std::vector<unsigned char> imageData(const unsigned char* data, std::size_t size) {
    std::vector<unsigned char> joined;
    std::size_t at = sizeof kSignature;
    while (at + 12 <= size) {
        const std::size_t length = bigEndian32(data + at);
        if (length > size - at - 12)
            break;
        if (std::memcmp(data + at + 4, "IDAT", 4) == 0)
            joined.insert(joined.end(), data + at + 8, data + at + 8 + length);
        at += 12 + length;
    }
    return joined;
}

// Whether the image data inflates to no more than the header's rows need. The image
// library grows its buffer for whatever comes out (a few MB of compressed zeros come to
// gigabytes); inflating once into a buffer of the right size first stops that.
bool imageDataFits(const unsigned char* data, std::size_t size, std::uint64_t raw) {
    const std::vector<unsigned char> compressed = imageData(data, size);
    if (compressed.empty() || compressed.size() > INT_MAX || raw > INT_MAX)
        return false;
    // Not cleared: the inflater writes every byte it reports.
    const std::unique_ptr<char[]> rows(new char[static_cast<std::size_t>(raw) + 1]);
    return stbi_zlib_decode_buffer(rows.get(), static_cast<int>(raw),
                                   reinterpret_cast<const char*>(compressed.data()),
                                   static_cast<int>(compressed.size())) >= 0;
}

} // namespace

std::optional<std::size_t> pngDecodeBytes(const unsigned char* data, std::size_t size) {
    const std::optional<PngFormat> f = pngFormat(data, size);
    if (!f)
        return std::nullopt;
    const std::uint64_t pixels = f->width * f->height; // each side below 2^31
    // The library first guesses the rows' size as if not interlaced; when the data is
    // longer it doubles its buffer, and a reallocation may hold old and new at once.
    const std::uint64_t guess =
        ((f->width * f->depth + 7) / 8) * f->height * f->channels + f->height;
    const std::uint64_t raw = rawBytes(*f);
    const std::uint64_t rawPeak = raw <= guess ? guess : 3 * guess;
    // The picture as decoded (at most four samples of the file's depth a pixel), twice
    // for an interlaced one (the passes, then the whole), then 8-bit RGBA.
    const std::uint64_t decoded = pixels * 4 * (f->depth == 16 ? 2 : 1);
    const std::uint64_t total = rawPeak + decoded * (f->interlaced ? 2 : 1) + pixels * 4;
    if (total > SIZE_MAX)
        return SIZE_MAX;
    return static_cast<std::size_t>(total);
}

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
    const std::optional<std::size_t> needs = pngDecodeBytes(data, size);
    if (!needs || *needs > kMaxImageDecodeBytes ||
        !imageDataFits(data, size, rawBytes(*pngFormat(data, size))))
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
