#include "RenderFixture.h"

#include "TorvaFramework/render/GL.h"
#include "TorvaFramework/render/RenderBuffer.h"
#include "TorvaFramework/render/Sprite.h"

#include <array>

namespace {

using RenderBufferTest = RenderTest;

std::array<GLint, 4> current(GLenum what) {
    std::array<GLint, 4> box{};
    glGetIntegerv(what, box.data());
    return box;
}

GLint boundFramebuffer() {
    GLint name = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &name);
    return name;
}

TEST_F(RenderBufferTest, CreationMakesA512ImageAndPrintsOneLine) {
    renderer().setView(16, 16, 288, 288, 288, 288);
    const std::array<GLint, 4> viewport = current(GL_VIEWPORT);
    const std::array<GLint, 4> scissor = current(GL_SCISSOR_BOX);

    StdoutCapture capture;
    RenderBuffer buffer;
    const std::string trace = capture.text();

    EXPECT_EQ(trace, "renderbuff " + std::to_string(buffer.framebufferName) + " tex " +
                         std::to_string(buffer.textureName) + "\n");
    EXPECT_TRUE(glIsFramebufferEXT(buffer.framebufferName));
    EXPECT_TRUE(glIsTexture(buffer.textureName));
    EXPECT_EQ(buffer.width, 512);
    EXPECT_EQ(buffer.height, 512);
    ASSERT_NE(buffer.texture, nullptr);
    EXPECT_EQ(buffer.texture->textureName, buffer.textureName);
    EXPECT_EQ(buffer.texture->uvWidth, 512u);
    EXPECT_EQ(buffer.texture->uvHeight, 512u);
    EXPECT_FALSE(buffer.texture->loaded);

    // Creation leaves drawing where it was.
    EXPECT_EQ(boundFramebuffer(), 0);
    EXPECT_EQ(current(GL_VIEWPORT), viewport);
    EXPECT_EQ(current(GL_SCISSOR_BOX), scissor);

    GLint w = 0;
    GLint h = 0;
    glBindTexture(GL_TEXTURE_2D, buffer.textureName);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    EXPECT_EQ(w, 512);
    EXPECT_EQ(h, 512);

    // The whole image starts opaque black, not with whatever the memory held.
    renderer().bindTarget(&buffer);
    EXPECT_EQ(glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT), GLenum(GL_FRAMEBUFFER_COMPLETE_EXT));
    EXPECT_EQ(compareImages(Image(512, 512, rgba(0x000000FF)), readTopDown(512, 0, 0, 512, 512)),
              "");
    renderer().bindTarget(nullptr);
}

// The game's own composition: an image drawn in a 480 x 320 view of one buffer is copied
// with the screen sprite into another buffer and, doubled, into the window. Each copy
// must be the same picture: no shift, no flip, and nothing from the rest of the 512 x 512
// image (painted a marker colour here) may leak in.
TEST_F(RenderBufferTest, ScreenSpriteReproducesTheGameImage) {
    const Rgba marker = rgba(0xFF00FFFF);
    const Image picture = patternImage(480, 320);
    const std::unique_ptr<Texture> pictureTexture = makeTexture(picture);
    RenderBuffer source;
    RenderBuffer copy;

    Sprite painter(&renderer());
    painter.texture = pictureTexture.get();
    painter.width = 480;
    painter.height = 320;
    painter.geometryDirty = true;
    painter.setFrameRect(0, 0, 0, 480, 320);

    renderer().bindTarget(&source);
    clearTarget(renderer(), marker);
    renderer().setView(0, 0, 480, 320, 480, 320);
    glBindTexture(GL_TEXTURE_2D, pictureTexture->textureName);
    painter.draw();
    ASSERT_EQ(compareImages(picture, readTopDown(512, 0, 0, 480, 320)), "");
    ASSERT_EQ(readTopDown(512, 480, 320, 1, 1).at(0, 0), marker);

    Sprite screen(&renderer());
    screen.width = 480;
    screen.height = 320;
    screen.texture = source.texture.get();
    screen.geometryDirty = true;
    screen.setFrameCount(1);
    screen.setFrameRect(0, 0, 0, 480, 320);

    renderer().bindTarget(&copy);
    clearTarget(renderer(), rgba(0x00FF00FF));
    renderer().setView(0, 0, 480, 320, 480, 320);
    glBindTexture(GL_TEXTURE_2D, source.textureName);
    screen.draw();
    EXPECT_EQ(compareImages(picture, readTopDown(512, 0, 0, 480, 320)), "") << "buffer copy";
    EXPECT_EQ(readTopDown(512, 480, 0, 1, 1).at(0, 0), rgba(0x00FF00FF)) << "outside the view";

    renderer().bindTarget(nullptr);
    clearTarget(renderer(), rgba(0x00FF00FF));
    renderer().setView(0, 0, 960, 640, 480, 320);
    screen.draw();
    Image doubled(960, 640);
    for (int y = 0; y < 640; ++y)
        for (int x = 0; x < 960; ++x)
            doubled.at(x, y) = picture.at(x / 2, y / 2);
    EXPECT_EQ(compareImages(doubled, readTopDown(640, 0, 0, 960, 640)), "") << "window";
}

// Two passes at opacity 0.7 over opaque black, as each frame darkens the last. The
// blending also applies to the buffers' alpha, so the first pass leaves alpha 0.79 and
// the second pass draws with 0.79 * 0.7: the second darkening is stronger than the first.
TEST_F(RenderBufferTest, DecayPassesDarkenThroughColourAndAlpha) {
    RenderBuffer frame;
    RenderBuffer decay;

    Sprite screen(&renderer());
    screen.width = 480;
    screen.height = 320;
    screen.geometryDirty = true;
    screen.texture = frame.texture.get();
    screen.setFrameRect(0, 0, 0, 480, 320);

    renderer().bindTarget(&frame);
    clearTarget(renderer(), rgba(0xC8641EFF));

    renderer().bindTarget(&decay);
    renderer().setView(0, 0, 480, 320, 480, 320);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindTexture(GL_TEXTURE_2D, frame.textureName);
    screen.opacity = 0.7f;
    screen.draw();
    // Pass one: 200, 100, 30 times 0.7 = 140, 70, 21, alpha 0.7 * 0.7 + 0.3 = 0.79 (201).
    const Rgba once = readTopDown(512, 100, 100, 1, 1).at(0, 0);
    EXPECT_NEAR(once.r, 140, 2);
    EXPECT_NEAR(once.g, 70, 2);
    EXPECT_NEAR(once.b, 21, 2);
    EXPECT_NEAR(once.a, 201, 2);

    renderer().bindTarget(&frame);
    renderer().setView(0, 0, 480, 320, 480, 320);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindTexture(GL_TEXTURE_2D, decay.textureName);
    screen.draw();

    // Pass two: times 201 / 255 * 0.7 = 0.552, alpha 0.552 * 0.552 + 0.448 = 0.753.
    const Rgba got = readTopDown(512, 100, 100, 1, 1).at(0, 0);
    EXPECT_NEAR(got.r, 77, 2);
    EXPECT_NEAR(got.g, 39, 2);
    EXPECT_NEAR(got.b, 12, 2);
    EXPECT_NEAR(got.a, 192, 2);
    renderer().bindTarget(nullptr);
}

} // namespace
