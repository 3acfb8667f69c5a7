/*
 * Decodes an image file into packed three-byte pixels and counts the bright ones in a region,
 * either in one picture or where two disagree. The counts read what load stored, and all of them
 * go through the same brightness test.
 */
#include "Picture.h"

#include <stb_image.h>

bool Picture::load(const std::string& path) {
    int channels = 0;
    // The 3 asks for RGB whatever the file holds, which the size computed below relies on.
    unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 3);
    if (!pixels)
        return false;
    rgb.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 3);
    stbi_image_free(pixels);
    return true;
}

bool Picture::lit(int x, int y) const {
    // Outside counts as unlit, so a region may overhang the edges.
    if (x < 0 || y < 0 || x >= width || y >= height)
        return false;
    const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    return p[0] > 96 || p[1] > 96 || p[2] > 96;
}

int Picture::litIn(int x, int y, int w, int h) const {
    int n = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            n += lit(i, j);
    return n;
}

int litDifference(const Picture& a, const Picture& b, int x, int y, int w, int h) {
    int n = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            n += a.lit(i, j) != b.lit(i, j);
    return n;
}
