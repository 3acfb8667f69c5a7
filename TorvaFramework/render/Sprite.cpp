/*
 * Draws a textured quad from per-frame GL buffers that are refilled only when something marked
 * them dirty. The setters touch plain fields; draw turns a changed size or frame rectangle into
 * six interleaved vertices and uploads them to the current frame's buffer. Position, scale,
 * logical view size, opacity and tint go out with each draw as one 16-float uniform, so moving or
 * fading a sprite leaves its buffers alone. The vertices array is scratch space shared by the
 * frames.
 */
#include "Sprite.h"

#include "GL.h"
#include "Renderer.h"
#include "ShaderProgram.h"
#include "Texture.h"

#include <algorithm>

namespace {
// Corner order of the two triangles: top-left, top-right, bottom-left twice over.
constexpr int kQuadCorners[6] = {0, 1, 2, 1, 2, 3};
// Nine floats make 36 bytes: position at byte 0, colour at 12 and texture coordinates at 28.
constexpr GLsizei kStride = Sprite::kFloatsPerVertex * sizeof(float);
} // namespace

// The uniform location is looked up once, so megashader must be set before a sprite is made.
// Otherwise it stays -1, and GL silently ignores uploads to that location.
Sprite::Sprite(Renderer* owner)
    : matrixLocation(megashader ? megashader->getUniform("supermatrix") : -1), renderer(owner) {
    std::fill(std::begin(cornerColors), std::end(cornerColors), 1.0f);
    setFrameCount(1);
}

void Sprite::setFrameCount(std::uint32_t n) {
    const std::uint32_t old = frameCount;
    // Dropped frames give their GL objects back, and the sprite stays on a frame it has.
    for (std::uint32_t i = n; i < old; ++i) {
        const GLuint vao = vertexArrays[i];
        const GLuint vbo = vertexBuffers[i];
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
    }
    if (n < old && currentFrame >= static_cast<std::int32_t>(n))
        currentFrame = 0;
    frameLeft.resize(n);
    frameTop.resize(n);
    frameWidth.resize(n);
    frameHeight.resize(n);
    frameDirty.resize(n);
    vertexArrays.resize(n);
    vertexBuffers.resize(n);
    // Eight floats a frame: an s, t pair for each of four corners.
    frameTexCoords.resize(static_cast<std::size_t>(n) * 8);
    for (std::uint32_t i = old; i < n; ++i) {
        GLuint vao = 0;
        glGenVertexArrays(1, &vao);
        vertexArrays[i] = vao;
        glBindVertexArray(vao);
        GLuint vbo = 0;
        glGenBuffers(1, &vbo);
        vertexBuffers[i] = vbo;
        // glVertexAttribPointer records the buffer bound at that moment in the vertex array, so
        // both must be bound before the attributes are described.
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(12));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(28));
        glBindVertexArray(0);
    }
    frameCount = n;
}

// Takes pixels from the picture's top-left corner and stores them as fractions: on a
// 128-pixel-wide texture, fx = 32 and w = 16 become 0.25 and 0.125. The texture must be set and
// loaded first, since its size reads 1 x 1 until then. The frame index is not checked.
void Sprite::setFrameRect(std::int32_t frame, std::int32_t fx, std::int32_t fy, std::int32_t w,
                          std::int32_t h) {
    const float uw = static_cast<float>(texture->uvWidth);
    const float uh = static_cast<float>(texture->uvHeight);
    frameDirty[frame] = true;
    frameLeft[frame] = static_cast<float>(fx) / uw;
    frameTop[frame] = static_cast<float>(fy) / uh;
    frameWidth[frame] = static_cast<float>(w) / uw;
    frameHeight[frame] = static_cast<float>(h) / uh;
}

void Sprite::setFrame(std::int32_t i) {
    const std::int32_t n = static_cast<std::int32_t>(frameCount);
    if (n <= 0)
        return;
    // The remainder keeps the sign of i, hence the added n: with n = 4, -1 gives (-1 + 4) % 4 = 3,
    // and 5 gives (1 + 4) % 4 = 1.
    currentFrame = ((i % n) + n) % n;
}

void Sprite::setColor(std::uint32_t packed) {
    tint[0] = static_cast<float>((packed >> 16) & 0xFF) / 255.0f;
    tint[1] = static_cast<float>((packed >> 8) & 0xFF) / 255.0f;
    tint[2] = static_cast<float>(packed & 0xFF) / 255.0f;
    tint[3] = static_cast<float>((packed >> 24) & 0xFF) / 255.0f;
}

// Needs at least one frame, as the current frame indexes the arrays directly.
void Sprite::draw() {
    const bool rebuildGeometry = geometryDirty;
    if (geometryDirty) {
        const float c[12] = {0, 0, 0, width, 0, 0, 0, height, 0, width, height, 0};
        std::copy(std::begin(c), std::end(c), corners);
    }
    const std::int32_t f = currentFrame;
    float* tex = &frameTexCoords[static_cast<std::size_t>(f) * 8];
    const bool rebuildFrame = frameDirty[f];
    if (rebuildFrame) {
        const float left = frameLeft[f];
        const float right = frameLeft[f] + frameWidth[f];
        // Texture::load puts the file's top row at t = 1, so the top-down fractions are turned
        // over: top 0.25 with height 0.5 gives t from 0.75 down to 0.25.
        const float top = 1.0f - frameTop[f];
        const float bottom = 1.0f - (frameTop[f] + frameHeight[f]);
        const float t[8] = {left, top, right, top, left, bottom, right, bottom};
        std::copy(std::begin(t), std::end(t), tex);
    }
    if (rebuildFrame || rebuildGeometry) {
        for (int v = 0; v < kVertexCount; ++v) {
            const int corner = kQuadCorners[v];
            float* out = &vertices[v * kFloatsPerVertex];
            out[0] = corners[corner * 3 + 0];
            out[1] = corners[corner * 3 + 1];
            out[2] = corners[corner * 3 + 2];
            std::copy(cornerColors + corner * 4, cornerColors + corner * 4 + 4, out + 3);
            out[7] = tex[corner * 2 + 0];
            out[8] = tex[corner * 2 + 1];
        }
        glBindVertexArray(vertexArrays[f]);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffers[f]);
        glBufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices, GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindVertexArray(0);
    }
    frameDirty[f] = false;
    geometryDirty = false;

    // The matrix is only a carrier for loose values, four to a column. The origin is subtracted
    // before any scaling: x = 100 with originX = 16 sends 84. Slots 7 to 11 are not written here.
    parameters[0] = x - originX;
    parameters[1] = y - originY;
    parameters[2] = scaleX;
    parameters[3] = scaleY;
    parameters[4] = static_cast<float>(renderer->logicalWidth);
    parameters[5] = static_cast<float>(renderer->logicalHeight);
    parameters[6] = opacity;
    parameters[12] = tint[0];
    parameters[13] = tint[1];
    parameters[14] = tint[2];
    parameters[15] = 1.0f;
    glUniformMatrix4fv(matrixLocation, 1, GL_FALSE, parameters);

    glBindVertexArray(vertexArrays[f]);
    glDrawArrays(GL_TRIANGLES, 0, kVertexCount);
}
