#pragma once

#include <cstdint>
#include <vector>

class Renderer;
class Texture;

// One textured quad with one or more frames (rectangles on its texture). Each frame
// keeps its own vertex array and buffer, rebuilt only when its rectangle or the quad
// size changes; position, view size, opacity and tint travel in the "supermatrix"
// uniform, so a steady-state draw uploads 64 bytes and issues one draw call.
//
// draw() expects the shader program in use, the texture bound on unit 0 and the view
// set by the caller.
class Sprite {
  public:
    explicit Sprite(Renderer* owner);

    void setFrameCount(std::uint32_t n);
    void setFrameRect(std::int32_t frame, std::int32_t x, std::int32_t y, std::int32_t w,
                      std::int32_t h);
    // Wraps i into the frame range; negative values count back from the last frame.
    void setFrame(std::int32_t i);
    // 0xAARRGGBB; the alpha is kept but transparency comes from `opacity`.
    void setColor(std::uint32_t packed);
    void draw();

    static constexpr int kFloatsPerVertex = 9;
    static constexpr int kVertexCount = 6;

    std::int32_t matrixLocation;
    float opacity = 1.0f;
    float parameters[16] = {};
    Renderer* renderer;
    float x = 0;
    float y = 0;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float width = 0;
    float height = 0;
    float originX = 0;
    float originY = 0;
    std::int32_t currentFrame = 0;
    std::uint32_t frameCount = 0;
    Texture* texture = nullptr;
    std::vector<float> frameLeft;
    std::vector<float> frameTop;
    std::vector<float> frameWidth;
    std::vector<float> frameHeight;
    bool geometryDirty = false;
    std::vector<bool> frameDirty;
    float vertices[kVertexCount * kFloatsPerVertex] = {};
    std::vector<std::uint32_t> vertexArrays;
    std::vector<std::uint32_t> vertexBuffers;
    float corners[4 * 3] = {};
    std::vector<float> frameTexCoords;
    float cornerColors[16];
    float tint[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};
