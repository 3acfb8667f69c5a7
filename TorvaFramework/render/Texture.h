#pragma once

#include <cstdint>
#include <string>

// An image known to GL, and the size that frame rectangles are measured against.
class Texture {
  public:
    // Decodes the image (8-bit RGBA), flips it so t = 1 is the file's top row and uploads
    // it with nearest filtering. True on success and when already loaded; a failed load
    // leaves the texture unloaded.
    bool load(const std::string& newPath);

    std::uint32_t textureName = 0;
    std::int32_t imageWidth = 1;
    std::int32_t imageHeight = 1;
    std::uint32_t uvWidth = 1;
    std::uint32_t uvHeight = 1;
    bool loaded = false;
    std::string path;
};
