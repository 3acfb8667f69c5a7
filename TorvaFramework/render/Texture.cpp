#include "Texture.h"

#include "GL.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <stb_image.h>

namespace {
struct StbImageFree {
    void operator()(unsigned char* pixels) const { stbi_image_free(pixels); }
};
} // namespace

bool Texture::load(const std::string& newPath) {
    if (loaded)
        return true;
    path = newPath;
    int w = 0;
    int h = 0;
    int channels = 0;
    std::unique_ptr<unsigned char, StbImageFree> pixels(
        stbi_load(path.c_str(), &w, &h, &channels, 4));
    if (!pixels) {
        std::printf("Error loading file: %s\n", path.c_str());
        return false;
    }
    imageWidth = w;
    imageHeight = h;
    uvWidth = static_cast<std::uint32_t>(w);
    uvHeight = static_cast<std::uint32_t>(h);

    // GL wants the bottom row first.
    const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
    const std::vector<unsigned char> copy(pixels.get(), pixels.get() + rowBytes * h);
    for (int row = 0; row < h; ++row)
        std::memcpy(pixels.get() + rowBytes * row, copy.data() + rowBytes * (h - 1 - row),
                    rowBytes);

    GLuint name = 0;
    glGenTextures(1, &name);
    textureName = name;
    glBindTexture(GL_TEXTURE_2D, textureName);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, imageWidth, imageHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.get());
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    loaded = true;
    return true;
}
