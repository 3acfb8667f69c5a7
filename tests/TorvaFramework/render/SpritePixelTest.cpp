/*
 * Draws real sprites into the window or a render buffer and reads the pixels back. The placement
 * tests build the whole expected image on the CPU, from the view and the sprite's position, and
 * compare it with the target; the shading tests sample one pixel inside the quad and one outside.
 * In both, the target is bound and cleared before the view is set and the sprite drawn, because
 * the view and the reads apply to whichever target is bound.
 */
#include "RenderFixture.h"

#include "TorvaFramework/render/GL.h"
#include "TorvaFramework/render/RenderBuffer.h"
#include "TorvaFramework/render/Sprite.h"

#include <cmath>
#include <cstdlib>

namespace {

const Rgba kBackground = {255, 0, 255, 255};

// The view rectangle is in target pixels and the logical size in sprite units, so their ratio is
// the magnification: a 960-wide view of 480 units doubles each texel. The sprite's position and
// origin are in logical units.
struct Placement {
    const char* name;
    bool intoBuffer;
    int viewX, viewY, viewW, viewH, logicalW, logicalH;
    float x, y, originX, originY;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const Placement& c, std::ostream* out) {
    *out << c.name;
}

class SpritePlacementTest : public RenderTest, public testing::WithParamInterface<Placement> {};

// Every pixel of the target is checked: texels where the quad lands (magnified by the
// view), the background everywhere else, including outside the view's scissor.
TEST_P(SpritePlacementTest, CoversExactlyTheExpectedPixels) {
    const Placement& c = GetParam();
    // The sides differ, so a quad with its axes swapped cannot match.
    const Image picture = patternImage(4, 3);
    const std::unique_ptr<Texture> texture = makeTexture(picture);
    RenderBuffer buffer;

    Sprite sprite(&renderer());
    sprite.texture = texture.get();
    sprite.width = 4;
    sprite.height = 3;
    // Width and height are plain fields; the flag tells draw() that the vertices have to be
    // rebuilt for them.
    sprite.geometryDirty = true;
    sprite.setFrameRect(0, 0, 0, 4, 3);
    sprite.x = c.x;
    sprite.y = c.y;
    sprite.originX = c.originX;
    sprite.originY = c.originY;

    renderer().bindTarget(c.intoBuffer ? &buffer : nullptr);
    const int targetW = c.intoBuffer ? buffer.width : renderer().width;
    const int targetH = c.intoBuffer ? buffer.height : renderer().height;
    // The whole target is filled before the view narrows drawing, so the pixels outside the view
    // have a known colour to be compared with.
    clearTarget(renderer(), kBackground);
    renderer().setView(c.viewX, c.viewY, c.viewW, c.viewH, c.logicalW, c.logicalH);
    glBindTexture(GL_TEXTURE_2D, texture->textureName);
    sprite.draw();

    // The expected image is built from whole blocks of pixels, so the view has to be an exact
    // multiple of the logical size, and by the same factor both ways.
    const int scale = c.viewW / c.logicalW;
    ASSERT_EQ(scale * c.logicalW, c.viewW);
    ASSERT_EQ(scale * c.logicalH, c.viewH);
    Image expected(targetW, targetH, kBackground);
    for (int j = 0; j < picture.height; ++j) {
        for (int i = 0; i < picture.width; ++i) {
            // The origin is subtracted before scaling. In WindowOriginShiftsLeftEdge, x 10 less
            // origin 4 puts the left edge at pixel 6.
            const int left = c.viewX + (static_cast<int>(c.x - c.originX) + i) * scale;
            const int top = c.viewY + (static_cast<int>(c.y - c.originY) + j) * scale;
            // Each texel fills a scale by scale block, cut at the view's edges. In
            // WindowPlayFieldClips the quad starts at 16 + 286 = 302 and the view ends at 304, so
            // two of the four columns survive; down the side it starts at 303, which leaves one
            // row of three.
            for (int py = top; py < top + scale; ++py)
                for (int px = left; px < left + scale; ++px)
                    if (px >= c.viewX && px < c.viewX + c.viewW && py >= c.viewY &&
                        py < c.viewY + c.viewH)
                        expected.at(px, py) = picture.at(i, j);
        }
    }
    EXPECT_EQ(compareImages(expected, readTopDown(targetH, 0, 0, targetW, targetH)), "");
    // Makes the window the target again before the local buffer is destroyed.
    renderer().bindTarget(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpritePlacementTest,
    testing::Values(
        Placement{"Window1to1", false, 0, 0, 960, 640, 960, 640, 10, 20, 0, 0},
        Placement{"WindowDoubled", false, 0, 0, 960, 640, 480, 320, 240, 160, 0, 0},
        Placement{"WindowDoubledCorner", false, 0, 0, 960, 640, 480, 320, 476, 317, 0, 0},
        Placement{"WindowOriginShiftsLeftEdge", false, 0, 0, 960, 640, 960, 640, 10, 5, 4, 0},
        Placement{"WindowPlayFieldClips", false, 16, 16, 288, 288, 288, 288, 286, 287, 0, 0},
        Placement{"Buffer1to1", true, 0, 0, 512, 512, 512, 512, 100, 200, 0, 0},
        Placement{"BufferGameImageTopLeft", true, 0, 0, 480, 320, 480, 320, 0, 0, 0, 0},
        Placement{"BufferGameImageBottomRight", true, 0, 0, 480, 320, 480, 320, 476, 317, 0, 0},
        Placement{"BufferDoubled", true, 0, 0, 480, 320, 240, 160, 3, 4, 0, 0},
        Placement{"BufferPlayFieldClips", true, 16, 16, 288, 288, 288, 288, -2, -1, 0, 0},
        Placement{"BufferOrigin", true, 0, 0, 480, 320, 480, 320, 10, 8, 4, 6}),
    [](const testing::TestParamInfo<Placement>& info) { return info.param.name; });

struct Shade {
    const char* name;
    Rgba texel;
    std::uint32_t tint; // 0xAARRGGBB as setColor takes it
    float opacity;
    Rgba expected; // over kShadeBackground
};

void PrintTo(const Shade& c, std::ostream* out) {
    *out << c.name;
}

// Three different channel values, so a result with channels swapped does not pass for the
// background.
const Rgba kShadeBackground = {40, 80, 120, 255};

class SpriteShadeTest : public RenderTest, public testing::WithParamInterface<Shade> {};

TEST_P(SpriteShadeTest, TintAndOpacityBlendOverTheBackground) {
    const Shade& c = GetParam();
    const std::unique_ptr<Texture> texture = makeTexture(Image(1, 1, c.texel));
    RenderBuffer buffer;
    Sprite sprite(&renderer());
    sprite.texture = texture.get();
    // One texel stretched over 8 x 8 units gives a single flat colour, so which inner pixel is
    // sampled does not matter.
    sprite.width = sprite.height = 8;
    sprite.geometryDirty = true;
    sprite.setFrameRect(0, 0, 0, 1, 1);
    sprite.setColor(c.tint);
    sprite.opacity = c.opacity;
    sprite.x = sprite.y = 4;
    glBindTexture(GL_TEXTURE_2D, texture->textureName);

    // Blending and rounding to 8 bits can differ slightly between drivers, so each channel may be
    // off by up to 2.
    const auto near = [](int a, int b) { return std::abs(a - b) <= 2; };
    // The buffer keeps alpha, so its blended alpha is checked too; the window's may not.
    for (RenderBuffer* target : {&buffer, static_cast<RenderBuffer*>(nullptr)}) {
        renderer().bindTarget(target);
        clearTarget(renderer(), kShadeBackground);
        renderer().setView(0, 0, 480, 320, 480, 320);
        sprite.draw();
        const int height = target ? target->height : renderer().height;
        // At 1:1 the sprite covers pixels 4 to 11 both ways: (8, 8) lies inside it and (2, 2)
        // outside.
        const Rgba got = readTopDown(height, 8, 8, 1, 1).at(0, 0);
        const Rgba outside = readTopDown(height, 2, 2, 1, 1).at(0, 0);
        const char* where = target ? "render buffer" : "window";
        EXPECT_TRUE(near(got.r, c.expected.r) && near(got.g, c.expected.g) &&
                    near(got.b, c.expected.b))
            << where << ": expected " << c.expected << " got " << got;
        if (target) {
            EXPECT_TRUE(near(got.a, c.expected.a))
                << where << ": expected " << c.expected << " got " << got;
        }
        // No blending should have touched this pixel, so it has to match exactly, without the
        // tolerance.
        EXPECT_EQ(outside.r, kShadeBackground.r) << where;
        EXPECT_EQ(outside.g, kShadeBackground.g) << where;
        EXPECT_EQ(outside.b, kShadeBackground.b) << where;
    }
}

// Expected colours worked out by hand with straight alpha over (40, 80, 120, 255):
// out = src * a + dst * (1 - a), a = texel alpha * opacity, for alpha too.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteShadeTest,
    testing::Values(
        Shade{"GreenTintOnWhite", {255, 255, 255, 255}, 0xFF00FF00, 1.0f, {0, 255, 0, 255}},
        Shade{"TintAlphaIsNotOpacity", {255, 255, 255, 255}, 0x80FF0000, 1.0f, {255, 0, 0, 255}},
        Shade{"HalfOpacity", {255, 255, 255, 255}, 0xFFFFFFFF, 0.5f, {148, 168, 188, 191}},
        Shade{"TintTimesTexel", {200, 100, 50, 255}, 0xFF808080, 0.7f, {82, 59, 54, 201}},
        Shade{"TransparentTexel", {255, 255, 255, 0}, 0xFFFFFFFF, 1.0f, {40, 80, 120, 255}},
        Shade{
            "TexelAlphaTimesOpacity", {255, 255, 255, 128}, 0xFFFFFFFF, 0.5f, {94, 124, 154, 207}},
        Shade{"ZeroOpacity", {255, 255, 255, 255}, 0xFFFF0000, 0.0f, {40, 80, 120, 255}}),
    [](const testing::TestParamInfo<Shade>& info) { return info.param.name; });

} // namespace
