#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Pictures are PNG files no larger than this on either side (8192 x 8192 is 256 MB of
// pixels), and never larger than the GL maximum texture size.
constexpr std::int32_t kMaxImageSide = 8192;
// A PNG file larger than this is refused unread; the game's sheet is under 100 KB.
constexpr std::size_t kMaxImageFileBytes = std::size_t(32) << 20;

// An image known to GL, and the size that frame rectangles are measured against.
class Texture {
  public:
    // Decodes the PNG (8-bit RGBA), flips it so t = 1 is the file's top row and uploads it
    // with nearest filtering. True on success and when already loaded; a failed load
    // (also a file that is no PNG or is too large) leaves the texture unloaded.
    bool load(const std::string& newPath);

    std::uint32_t textureName = 0;
    std::int32_t imageWidth = 1;
    std::int32_t imageHeight = 1;
    std::uint32_t uvWidth = 1;
    std::uint32_t uvHeight = 1;
    bool loaded = false;
    std::string path;
};
