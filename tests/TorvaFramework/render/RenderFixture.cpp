/*
 * Supplies the pictures, pixel comparisons and GL set-up shared by the rendering tests. A test
 * typically uploads a pattern with makeTexture, draws it, reads the target back with readTopDown
 * and passes both pictures to compareImages. Images hold their top row first while GL counts rows
 * from the bottom, so the flip is done in makeTexture on the way in and in readTopDown on the way
 * out. RenderTest::SetUp has to succeed before a test body may draw.
 */
#include "RenderFixture.h"

#include "TorvaFramework/render/GL.h"
#include "TorvaFramework/render/RenderBuffer.h"
#include "TorvaFramework/render/ShaderProgram.h"

#include <cstdio>
#include <sstream>

#include <stb_image_write.h>

Rgba rgba(std::uint32_t c) {
    // The top byte is red and the lowest is alpha: 0xC8641EFF becomes 200, 100, 30, 255.
    return {static_cast<std::uint8_t>(c >> 24), static_cast<std::uint8_t>(c >> 16),
            static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c)};
}

std::string describe(const Rgba& p) {
    char text[32];
    // The longest text, "(255, 255, 255, 255)", takes 20 characters and the closing zero, so it
    // fits in 32.
    std::snprintf(text, sizeof text, "(%d, %d, %d, %d)", p.r, p.g, p.b, p.a);
    return text;
}

Image::Image(int w, int h, Rgba fill)
    : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}

Image patternImage(int w, int h) {
    Image image(w, h);
    // Red and green hold the low bytes of x and y, and blue holds their higher bits: (300, 260)
    // becomes 44, 4, 0x91. Colours stay distinct while x is below 2048 and y below 4096; beyond
    // that, the higher bits overlap or are cut off.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.at(x, y) = {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                              static_cast<std::uint8_t>(((x >> 8) << 4) | (y >> 8) | 0x80), 255};
    return image;
}

Image readTopDown(int targetHeight, int x, int y, int w, int h) {
    // The region's lower edge is measured from the bottom of the target: 320 rows at y 0 in a
    // target 512 high start at 512 - 0 - 320 = 192.
    const std::vector<std::uint8_t> raw = readPixels(x, targetHeight - y - h, w, h);
    Image image(w, h);
    for (int row = 0; row < h; ++row) {
        // The last raw row is the top of the picture, so row 0 reads from raw row h - 1.
        const std::uint8_t* src = &raw[static_cast<std::size_t>(h - 1 - row) * w * 4];
        for (int col = 0; col < w; ++col)
            image.at(col, row) = {src[col * 4], src[col * 4 + 1], src[col * 4 + 2],
                                  src[col * 4 + 3]};
    }
    return image;
}

std::string compareImages(const Image& expected, const Image& actual) {
    // Comparing sizes first also keeps at() within the pixels of both images in the loops below.
    if (expected.width != actual.width || expected.height != actual.height)
        return "images differ in size";
    std::ostringstream out;
    int differing = 0;
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            if (expected.at(x, y) == actual.at(x, y))
                continue;
            // Each difference is counted but only the first five are described, which keeps a
            // wholly wrong picture from flooding the report.
            if (++differing <= 5)
                out << "\n  at (" << x << ", " << y << ") expected " << expected.at(x, y) << " got "
                    << actual.at(x, y);
        }
    }
    if (differing == 0)
        return {};
    return std::to_string(differing) + " pixels differ:" + out.str();
}

std::unique_ptr<Texture> makeTexture(const Image& image) {
    std::vector<Rgba> bottomUp;
    bottomUp.reserve(image.pixels.size());
    for (int y = image.height - 1; y >= 0; --y)
        for (int x = 0; x < image.width; ++x)
            bottomUp.push_back(image.at(x, y));

    auto texture = std::make_unique<Texture>();
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 bottomUp.data());
    // GL's default minifying filter expects mipmaps, and only level 0 is uploaded here, so without
    // this line the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    texture->textureName = name;
    texture->imageWidth = image.width;
    texture->imageHeight = image.height;
    texture->uvWidth = static_cast<std::uint32_t>(image.width);
    texture->uvHeight = static_cast<std::uint32_t>(image.height);
    texture->loaded = true;
    return texture;
}

bool writePng(const std::string& path, const Image& image) {
    // The last argument is the length of a row in bytes, four for each pixel; a result of zero
    // means the file was not written.
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(),
                          image.width * 4) != 0;
}

void clearTarget(Renderer& renderer, Rgba colour) {
    const int w = renderer.target ? renderer.target->width : renderer.width;
    const int h = renderer.target ? renderer.target->height : renderer.height;
    // The view set here stays in force after the clear, so a test that draws into a smaller view
    // has to set it afterwards.
    renderer.setView(0, 0, w, h, w, h);
    glClearColor(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void RenderTest::SetUp() {
    ensureMegashader();
    // A fatal failure in SetUp makes googletest skip the test body, so no test goes on without a
    // shader.
    ASSERT_NE(megashader, nullptr);
    ASSERT_NE(megashader->programName, 0u);
    // A program linked from nothing would pass the checks above; the real one has this.
    ASSERT_GE(megashader->getUniform("supermatrix"), 0) << "res/Shader.vsh or .fsh missing?";
    glUseProgram(megashader->programName);
    // The real program draws with the sheet bound on unit 0; so do the tests.
    glActiveTexture(GL_TEXTURE0);
}
