#pragma once

#include "GlWindow.h"
#include "StdoutCapture.h"

#include "TorvaFramework/render/Renderer.h"
#include "TorvaFramework/render/Texture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class RenderBuffer;

// Colours are written 0xRRGGBBAA in the tests: easy to read against pixel dumps.
Rgba rgba(std::uint32_t rrggbbaa);
std::string describe(const Rgba& p);
inline std::ostream& operator<<(std::ostream& out, const Rgba& p) {
    return out << describe(p);
}

// A picture in top-down rows, the way images are drawn and views are given.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;

    Image() = default;
    Image(int w, int h, Rgba fill = {});
    Rgba& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    const Rgba& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// A w x h image whose every pixel has its own opaque colour, so a shifted, flipped or
// stretched copy never matches by accident.
Image patternImage(int w, int h);

// Reads the region (x, y, w, h) of the current target, given top-down as views are,
// from a target `targetHeight` pixels high.
Image readTopDown(int targetHeight, int x, int y, int w, int h);

// Empty when equal, else the number of differing pixels and the first few of them.
std::string compareImages(const Image& expected, const Image& actual);

// A GL texture holding `image` the way Texture::load leaves one: bottom row first,
// nearest filtering, and frame rectangles measured in its pixels.
std::unique_ptr<Texture> makeTexture(const Image& image);

// Writes `image` as a PNG file.
bool writePng(const std::string& path, const Image& image);

// Clears the whole of the current target (window or buffer) to `colour`.
void clearTarget(Renderer& renderer, Rgba colour);

// A real window with the real shader in use and the renderer the sprites are made with.
class RenderTest : public ::testing::Test {
  protected:
    void SetUp() override;

    Renderer& renderer() { return *window.program.renderer; }

    GlWindow window;
};
