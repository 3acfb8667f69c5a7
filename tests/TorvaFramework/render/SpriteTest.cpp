/*
 * Checks what a sprite keeps and sends to GL, rather than the picture it makes. Setters change
 * plain fields and mark frames dirty; draw() then uploads the current frame's vertices if they are
 * out of date and sends placement, view, opacity and tint as one uniform matrix. The tests follow
 * that path by reading sprite fields, vertex buffers and the uniform back, and by counting calls
 * to glBufferData. Vertices can therefore be examined only after a draw of their frame.
 */
#include "RenderFixture.h"

#include "TorvaFramework/render/GL.h"
#include "TorvaFramework/render/RenderBuffer.h"
#include "TorvaFramework/render/ShaderProgram.h"
#include "TorvaFramework/render/Sprite.h"

#include <array>
#include <set>

namespace {

// The vertex data a frame's buffer holds, read back from GL.
std::array<float, 54> uploadedVertices(const Sprite& sprite, int frame) {
    // Six vertices of nine floats: three for position, four for colour, two for texture
    // coordinates.
    std::array<float, 54> out{};
    glBindBuffer(GL_ARRAY_BUFFER, sprite.vertexBuffers[frame]);
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(float) * out.size(), out.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return out;
}

// Counts vertex uploads by standing in for GLEW's glBufferData entry point.
class BufferDataCounter {
  public:
    // GLEW calls glBufferData through a global function pointer, so swapping the pointer redirects
    // every caller. Only one counter may be alive at a time: a second would save counting() as the
    // real function, which would then call itself without end.
    BufferDataCounter() {
        real = __glewBufferData;
        calls = 0;
        __glewBufferData = &counting;
    }
    ~BufferDataCounter() { __glewBufferData = real; }
    // Reading also resets the count, so each check covers just the uploads since the previous one.
    int take() {
        const int n = calls;
        calls = 0;
        return n;
    }

  private:
    // Static because GL's function pointer carries no object, hence the static fields too. It
    // passes the call on, so buffers are still filled and draws work as usual.
    static void GLAPIENTRY counting(GLenum target, GLsizeiptr size, const void* data,
                                    GLenum usage) {
        ++calls;
        real(target, size, data, usage);
    }
    static inline PFNGLBUFFERDATAPROC real = nullptr;
    static inline int calls = 0;
};

using SpriteTest = RenderTest;

// A pixel rectangle measured from the texture's top-left, and the texture coordinates its edges
// should get.
struct FrameRectCase {
    const char* name;
    std::uint32_t uvWidth, uvHeight;
    int x, y, w, h;
    float left, right, top, bottom;
};

void PrintTo(const FrameRectCase& c, std::ostream* out) {
    *out << c.name;
}

class SpriteFrameRectTest : public RenderTest, public testing::WithParamInterface<FrameRectCase> {};

TEST_P(SpriteFrameRectTest, FrameRectBecomesTextureCorners) {
    const FrameRectCase& c = GetParam();
    // Nothing is loaded: the coordinates depend only on the uv sizes set here.
    Texture texture;
    texture.uvWidth = c.uvWidth;
    texture.uvHeight = c.uvHeight;
    Sprite sprite(&renderer());
    sprite.texture = &texture;
    sprite.width = static_cast<float>(c.w);
    sprite.height = static_cast<float>(c.h);
    sprite.geometryDirty = true;
    sprite.setFrameRect(0, c.x, c.y, c.w, c.h);
    sprite.draw();

    // Corners 0, 1, 2, 1, 2, 3: top-left, top-right, bottom-left, top-right, bottom-left,
    // bottom-right; position xyz, white, then s and t.
    const float w = static_cast<float>(c.w);
    const float h = static_cast<float>(c.h);
    const float expected[6][9] = {
        {0, 0, 0, 1, 1, 1, 1, c.left, c.top},    {w, 0, 0, 1, 1, 1, 1, c.right, c.top},
        {0, h, 0, 1, 1, 1, 1, c.left, c.bottom}, {w, 0, 0, 1, 1, 1, 1, c.right, c.top},
        {0, h, 0, 1, 1, 1, 1, c.left, c.bottom}, {w, h, 0, 1, 1, 1, 1, c.right, c.bottom}};
    // Each vertex takes nine floats in a row, so vertex v starts at v * 9.
    const std::array<float, 54> got = uploadedVertices(sprite, 0);
    for (int v = 0; v < 6; ++v)
        for (int i = 0; i < 9; ++i)
            EXPECT_FLOAT_EQ(got[v * 9 + i], expected[v][i]) << "vertex " << v << " float " << i;
}

// Horizontally the pixel is divided by the uv width; vertically the result is taken from 1, as t
// grows upwards. For SheetCell, left is 32 / 1024 = 0.03125, top is 1 - 48 / 1024 = 0.953125 and
// bottom is 1 - 64 / 1024 = 0.9375.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteFrameRectTest,
    testing::Values(FrameRectCase{"SheetCell", 1024, 1024, 32, 48, 16, 16, 0.03125f, 0.046875f,
                                  0.953125f, 0.9375f},
                    FrameRectCase{"ScreenImage", 512, 512, 0, 0, 480, 320, 0.0f, 0.9375f, 1.0f,
                                  0.375f},
                    FrameRectCase{"UnscaledTexture", 1, 1, 0, 0, 1, 1, 0.0f, 1.0f, 1.0f, 0.0f},
                    FrameRectCase{"NonSquare", 64, 32, 16, 8, 32, 16, 0.25f, 0.75f, 0.75f, 0.25f}),
    [](const testing::TestParamInfo<FrameRectCase>& info) { return info.param.name; });

// The C++ remainder keeps the sign of the dividend, so negative numbers need a further step: -4 %
// 3 is -1, and adding 3 gives frame 2.
TEST_F(SpriteTest, SetFrameWrapsBothWays) {
    Sprite sprite(&renderer());
    sprite.setFrameCount(3);
    const std::pair<int, int> cases[] = {{0, 0},  {2, 2},  {3, 0},  {7, 1},   {-1, 2},
                                         {-3, 0}, {-4, 2}, {-7, 2}, {300, 0}, {-301, 2}};
    for (const auto& [asked, drawn] : cases) {
        sprite.setFrame(asked);
        EXPECT_EQ(sprite.currentFrame, drawn) << "setFrame(" << asked << ")";
    }
}

TEST_F(SpriteTest, SetColorUnpacksArgb) {
    struct Case {
        std::uint32_t packed;
        float r, g, b, a;
    };
    // The last case has a different value in each byte, so any two channels exchanged would show:
    // 0x10 is alpha, 0x20 red, 0x40 green and 0x80 blue.
    const Case cases[] = {{0xFF00FF00, 0, 1, 0, 1},
                          {0x80FF0000, 1, 0, 0, 128 / 255.0f},
                          {0x00000000, 0, 0, 0, 0},
                          {0xFFFFFFFF, 1, 1, 1, 1},
                          {0x10204080, 32 / 255.0f, 64 / 255.0f, 128 / 255.0f, 16 / 255.0f}};
    Sprite sprite(&renderer());
    for (const Case& c : cases) {
        sprite.setColor(c.packed);
        EXPECT_FLOAT_EQ(sprite.tint[0], c.r) << std::hex << c.packed;
        EXPECT_FLOAT_EQ(sprite.tint[1], c.g) << std::hex << c.packed;
        EXPECT_FLOAT_EQ(sprite.tint[2], c.b) << std::hex << c.packed;
        EXPECT_FLOAT_EQ(sprite.tint[3], c.a) << std::hex << c.packed;
    }
}

TEST_F(SpriteTest, ConstructionReadsTheMatrixLocationAndMakesOneFrame) {
    Sprite sprite(&renderer());
    EXPECT_EQ(sprite.matrixLocation, megashader->getUniform("supermatrix"));
    // GL reports a missing uniform as -1, and two lookups that both failed would still be equal.
    EXPECT_GE(sprite.matrixLocation, 0);
    EXPECT_EQ(sprite.frameCount, 1u);
    EXPECT_EQ(sprite.currentFrame, 0);
    EXPECT_FLOAT_EQ(sprite.opacity, 1.0f);
    ASSERT_EQ(sprite.vertexArrays.size(), 1u);
    // A name from glGenVertexArrays or glGenBuffers counts as an object only once it has been
    // bound, so reserving names is not enough to pass.
    EXPECT_TRUE(glIsVertexArray(sprite.vertexArrays[0]));
    EXPECT_TRUE(glIsBuffer(sprite.vertexBuffers[0]));
}

TEST_F(SpriteTest, GrowingKeepsFrameZero) {
    Texture texture;
    texture.uvWidth = texture.uvHeight = 1024;
    Sprite sprite(&renderer());
    sprite.texture = &texture;
    // The fractions checked below exist without a draw, so the texture and its uv sizes have to be
    // set before the rectangle.
    sprite.setFrameRect(0, 32, 48, 16, 16);
    const std::uint32_t vao = sprite.vertexArrays[0];
    const std::uint32_t vbo = sprite.vertexBuffers[0];

    sprite.setFrameCount(84);
    EXPECT_EQ(sprite.frameCount, 84u);
    EXPECT_EQ(sprite.vertexArrays[0], vao);
    EXPECT_EQ(sprite.vertexBuffers[0], vbo);
    EXPECT_FLOAT_EQ(sprite.frameLeft[0], 0.03125f);
    // Stored from the top down, 48 / 1024; the flip to GL's upward t shows only in the vertices.
    EXPECT_FLOAT_EQ(sprite.frameTop[0], 0.046875f);
    EXPECT_FLOAT_EQ(sprite.frameWidth[0], 0.015625f);
    EXPECT_FLOAT_EQ(sprite.frameHeight[0], 0.015625f);
    // Nothing has been drawn, so the frame still waits for its upload after growing.
    EXPECT_TRUE(sprite.frameDirty[0]);

    // A set drops duplicates, so 84 entries mean that no two frames share a GL object.
    std::set<std::uint32_t> arrays(sprite.vertexArrays.begin(), sprite.vertexArrays.end());
    std::set<std::uint32_t> buffers(sprite.vertexBuffers.begin(), sprite.vertexBuffers.end());
    EXPECT_EQ(arrays.size(), 84u);
    EXPECT_EQ(buffers.size(), 84u);
    for (std::uint32_t i = 0; i < 84; ++i) {
        EXPECT_TRUE(glIsVertexArray(sprite.vertexArrays[i])) << i;
        EXPECT_TRUE(glIsBuffer(sprite.vertexBuffers[i])) << i;
    }
}

TEST_F(SpriteTest, ShrinkingReleasesTheDroppedFrames) {
    Sprite sprite(&renderer());
    sprite.setFrameCount(5);
    // Copies, because the sprite's own lists no longer hold the dropped names after shrinking.
    const std::vector<std::uint32_t> arrays = sprite.vertexArrays;
    const std::vector<std::uint32_t> buffers = sprite.vertexBuffers;
    // Selects a frame that is about to go, so the current frame has to move to one that still
    // exists.
    sprite.setFrame(4);

    sprite.setFrameCount(2);
    EXPECT_EQ(sprite.frameCount, 2u);
    EXPECT_EQ(sprite.currentFrame, 0);
    for (std::size_t i = 0; i < 5; ++i) {
        // The names of frames 0 and 1 stay live; GL answers false for the three deleted ones.
        EXPECT_EQ(bool(glIsVertexArray(arrays[i])), i < 2) << i;
        EXPECT_EQ(bool(glIsBuffer(buffers[i])), i < 2) << i;
    }
}

TEST_F(SpriteTest, SteadyStateDrawsUploadNoVertices) {
    Texture texture;
    texture.uvWidth = texture.uvHeight = 64;
    Sprite sprite(&renderer());
    sprite.texture = &texture;
    sprite.width = sprite.height = 16;
    sprite.geometryDirty = true;
    sprite.setFrameCount(3);
    for (int f = 0; f < 3; ++f)
        sprite.setFrameRect(f, f * 16, 0, 16, 16);

    // Created after the setup, so any uploads made while building the sprite and its frames stay
    // out of the count.
    BufferDataCounter uploads;
    sprite.draw();
    EXPECT_EQ(uploads.take(), 1) << "first draw builds frame 0";
    sprite.draw();
    EXPECT_EQ(uploads.take(), 0) << "same frame again";

    sprite.x = 40;
    sprite.y = -3;
    sprite.opacity = 0.5f;
    sprite.setColor(0xFF123456);
    renderer().setView(0, 0, 960, 640, 480, 320);
    sprite.draw();
    // These values travel in the uniform block and not in the vertices, so none of them may cause
    // a rebuild.
    EXPECT_EQ(uploads.take(), 0) << "moving, fading, tinting and a new view";

    sprite.setFrame(1);
    sprite.draw();
    sprite.setFrame(2);
    sprite.draw();
    EXPECT_EQ(uploads.take(), 2) << "each frame's first draw";
    // Six steps over three frames wrap round, so each frame is drawn twice from its existing
    // buffer.
    for (int f = 0; f < 6; ++f) {
        sprite.setFrame(f);
        sprite.draw();
    }
    EXPECT_EQ(uploads.take(), 0) << "cycling through frames already built";

    sprite.setFrameRect(1, 0, 16, 16, 16);
    sprite.setFrame(1);
    sprite.draw();
    sprite.draw();
    EXPECT_EQ(uploads.take(), 1) << "a new rectangle rebuilds once";

    // The size is shared by all frames, but only the current one is rebuilt when drawn: one
    // upload, not three.
    sprite.width = 32;
    sprite.geometryDirty = true;
    sprite.draw();
    sprite.draw();
    EXPECT_EQ(uploads.take(), 1) << "a new size rebuilds once";
    // Vertex 5 is the bottom-right corner, and its first float is x, now the new width.
    EXPECT_FLOAT_EQ(uploadedVertices(sprite, 1)[5 * 9], 32.0f);
}

TEST_F(SpriteTest, ParameterBlockCarriesPlacementViewOpacityAndTint) {
    Texture texture;
    Sprite sprite(&renderer());
    sprite.texture = &texture;
    sprite.width = sprite.height = 1;
    sprite.geometryDirty = true;
    sprite.setFrameRect(0, 0, 0, 1, 1);
    sprite.x = 10;
    sprite.originX = 4;
    sprite.y = 20;
    sprite.originY = 25;
    sprite.opacity = 0.7f;
    sprite.setColor(0x80336699);
    renderer().setView(16, 16, 288, 288, 288, 144);
    sprite.draw();

    // The first two are position less origin, 10 - 4 and 20 - 25. Elements 4 and 5 are the logical
    // size, not the view's 288 x 288 pixels, and 6 is the opacity. The tint 0x336699 becomes 0.2,
    // 0.4, 0.6, and the last element is 1 although the packed alpha is 0x80.
    const float expected[16] = {6, -5, 1, 1, 288, 144, 0.7f, 0, 0, 0, 0, 0, 0.2f, 0.4f, 0.6f, 1};
    // Elements 7 to 11 are left out of the comparison, so the zeros listed for them are not
    // requirements.
    for (int i : {0, 1, 2, 3, 4, 5, 6, 12, 13, 14, 15})
        EXPECT_FLOAT_EQ(sprite.parameters[i], expected[i]) << "element " << i;

    // What reached the shader is the same block, columns as uploaded.
    float uploaded[16] = {};
    // GL returns a matrix column by column, so elements 12 to 15, the tint, are its fourth column.
    glGetUniformfv(megashader->programName, sprite.matrixLocation, uploaded);
    for (int i : {0, 1, 2, 3, 4, 5, 6, 12, 13, 14, 15})
        EXPECT_FLOAT_EQ(uploaded[i], expected[i]) << "uniform element " << i;
}

} // namespace
