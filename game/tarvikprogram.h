#pragma once

#include "TorvaFramework/Program.h"

#include <cstdint>

class RenderBuffer;
class Sprite;
namespace Torva {
class KeyboardInput;
}

// The game's program: builds shader, input, renderer, assets and the first room, and
// composes every frame in a 480 x 320 image laid over a darkened copy of the previous
// ones (the trailing effect), shown doubled in the 960 x 640 window.
class tarvikprogram : public Torva::Program {
  public:
    void begin() override;
    void update() override;
    void render() override;
    void end() override;

    std::uint32_t shaderProgram = 0;
};

// Set once by begin and never replaced.
extern Torva::KeyboardInput* theKeyboard;
extern RenderBuffer* frameImage;
extern RenderBuffer* decayImage;
extern Sprite* screenSprite;
// The image the window shows: frameImage, or in calm colours a copy of it renewed only
// every sixth frame.
extern RenderBuffer* shownImage;
