/*
 * Loads small PNGs, written to a temp folder, into a Texture and checks the result three ways: by
 * its fields, by the texels read back from GL, and by the pixels of a sprite drawn with it.
 * redOverBlue gives the picture whose two rows differ, which the orientation, second-load and
 * recovery checks share. The failure cases run one test body over a table of bad files, then load
 * a good file into the same object to show that it can still be used.
 */
#include "RenderFixture.h"
#include "TestFiles.h"

#include "TorvaFramework/render/GL.h"
#include "TorvaFramework/render/Sprite.h"

namespace {

// Top row red, bottom row blue: any flip shows at once.
Image redOverBlue() {
    Image image(2, 2, rgba(0xFF0000FF));
    image.at(0, 1) = image.at(1, 1) = rgba(0x0000FFFF);
    return image;
}

using TextureTest = RenderTest;

TEST_F(TextureTest, FreshTextureMeasuresInPixels) {
    const Texture texture;
    EXPECT_EQ(texture.uvWidth, 1u);
    EXPECT_EQ(texture.uvHeight, 1u);
    EXPECT_EQ(texture.imageWidth, 1);
    EXPECT_EQ(texture.imageHeight, 1);
    EXPECT_FALSE(texture.loaded);
    EXPECT_TRUE(texture.path.empty());
}

TEST_F(TextureTest, PngComesOutTheRightWayUp) {
    TempDir dir;
    const std::string png = dir.file("two.png");
    ASSERT_TRUE(writePng(png, redOverBlue()));

    Texture texture;
    ASSERT_TRUE(texture.load(png));
    EXPECT_TRUE(texture.loaded);
    EXPECT_EQ(texture.path, png);
    EXPECT_EQ(texture.imageWidth, 2);
    EXPECT_EQ(texture.imageHeight, 2);
    EXPECT_EQ(texture.uvWidth, 2u);
    EXPECT_EQ(texture.uvHeight, 2u);
    ASSERT_TRUE(glIsTexture(texture.textureName));

    // GL keeps the bottom row first: t near 0 is blue, t near 1 red.
    GLint bound = 0;
    // glGetTexImage and glGetTexParameteriv act on the bound texture, so the reads below are about
    // this one only if load left it bound.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), texture.textureName);
    // Two by two texels of four RGBA bytes make 16. The first eight bytes are the bottom row,
    // hence blue twice, then red twice.
    std::vector<std::uint8_t> texels(16);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    EXPECT_EQ(texels, (std::vector<std::uint8_t>{0, 0, 255, 255, 0, 0, 255, 255, 255, 0, 0, 255,
                                                 255, 0, 0, 255}));
    GLint minFilter = 0;
    GLint magFilter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    EXPECT_EQ(minFilter, GL_NEAREST);
    EXPECT_EQ(magFilter, GL_NEAREST);

    // Drawn magnified eight times, the top is red and the bottom blue, with hard edges.
    Sprite sprite(&renderer());
    sprite.texture = &texture;
    sprite.width = sprite.height = 2;
    sprite.geometryDirty = true;
    sprite.setFrameRect(0, 0, 0, 2, 2);
    clearTarget(renderer(), rgba(0x000000FF));
    // 960 pixels across 120 units, and 640 across 80, give a scale of 8, so the 2 x 2 sprite
    // covers 16 x 16 pixels with the colour change at y = 8.
    renderer().setView(0, 0, 960, 640, 120, 80);
    sprite.draw();
    Image expected(16, 16, rgba(0xFF0000FF));
    for (int y = 8; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            expected.at(x, y) = rgba(0x0000FFFF);
    EXPECT_EQ(compareImages(expected, readTopDown(640, 0, 0, 16, 16)), "");
}

TEST_F(TextureTest, SecondLoadIsIgnored) {
    TempDir dir;
    const std::string first = dir.file("first.png");
    const std::string second = dir.file("second.png");
    ASSERT_TRUE(writePng(first, redOverBlue()));
    // A size other than 2 x 2 lets the checks on imageWidth and uvHeight catch a second load that
    // replaced the first.
    ASSERT_TRUE(writePng(second, Image(4, 8, rgba(0x00FF00FF))));

    Texture texture;
    ASSERT_TRUE(texture.load(first));
    const std::uint32_t name = texture.textureName;
    EXPECT_TRUE(texture.load(second));
    EXPECT_EQ(texture.path, first);
    EXPECT_EQ(texture.textureName, name);
    EXPECT_EQ(texture.imageWidth, 2);
    EXPECT_EQ(texture.uvHeight, 2u);
}

struct BadImage {
    const char* name;
    const char* file;     // created in a temp folder, or none
    std::string contents; // what it holds
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const BadImage& c, std::ostream* out) {
    *out << c.name;
}

class TextureLoadFailureTest : public RenderTest, public testing::WithParamInterface<BadImage> {};

TEST_P(TextureLoadFailureTest, ReportsAndStaysUnloaded) {
    const BadImage& c = GetParam();
    TempDir dir;
    const std::string path = dir.file(c.file);
    // Empty contents mean the file is not written, so the path stays absent for the Missing case.
    if (!c.contents.empty())
        writeFile(path, c.contents);

    Texture texture;
    StdoutCapture capture;
    EXPECT_FALSE(texture.load(path));
    EXPECT_EQ(capture.text(), "Error loading file: " + path + "\n");
    EXPECT_FALSE(texture.loaded);
    EXPECT_EQ(texture.textureName, 0u);
    EXPECT_EQ(texture.uvWidth, 1u);
    EXPECT_EQ(texture.uvHeight, 1u);

    // A failed load leaves the texture open to another attempt.
    const std::string good = dir.file("good.png");
    ASSERT_TRUE(writePng(good, redOverBlue()));
    EXPECT_TRUE(texture.load(good));
    EXPECT_TRUE(texture.loaded);
    EXPECT_EQ(texture.path, good);
}

std::string truncatedPng() {
    TempDir dir;
    writePng(dir.file("whole.png"), patternImage(16, 16));
    // Half the bytes keep the PNG signature at the front but stop before the file is complete.
    const std::string whole = readText(dir.file("whole.png"));
    return whole.substr(0, whole.size() / 2);
}

INSTANTIATE_TEST_SUITE_P(
    Files, TextureLoadFailureTest,
    testing::Values(BadImage{"Missing", "absent.png", ""},
                    BadImage{"NotAnImage", "notes.png", "These are words, not pixels.\n"},
                    BadImage{"Truncated", "cut.png", truncatedPng()}),
    [](const testing::TestParamInfo<BadImage>& info) { return info.param.name; });

} // namespace
