#pragma once

#include "Texture.h"

#include <cstdint>
#include <memory>

// An off-screen 512 x 512 RGBA image that can be drawn into and then drawn as a sprite
// through its Texture record. Its contents persist between frames.
class RenderBuffer {
  public:
    // Needs a current GL context. The image starts opaque black, so nothing left over
    // in fresh video memory is ever shown.
    RenderBuffer();

    std::uint32_t textureName = 0;
    std::uint32_t framebufferName = 0;
    std::unique_ptr<Texture> texture;
    std::int32_t width = 512;
    std::int32_t height = 512;
};
