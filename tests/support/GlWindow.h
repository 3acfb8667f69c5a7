#pragma once

#include "TorvaFramework/Program.h"
#include "TorvaFramework/platform/desktop/WindowsRoot.h"

#include <cstdint>
#include <vector>

// A real window with the game's GL set-up, made by the real root with a Program that
// only builds a renderer of the window's size. Tests that draw use it and read pixels
// back.
class GlWindowProgram : public Torva::Program {
  public:
    void begin() override;
};

class GlWindow {
  public:
    GlWindow();
    ~GlWindow();

    GlWindowProgram program;
    WindowsRoot root;
};

// RGBA of one pixel of the currently bound framebuffer, in GL's bottom-up rows.
struct Rgba {
    std::uint8_t r, g, b, a;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};
Rgba readPixel(int x, int y);
// The whole w x h region at (x, y), GL bottom-up, 4 bytes a pixel.
std::vector<std::uint8_t> readPixels(int x, int y, int w, int h);

// Builds the real shader from res/ into megashader, unless the current one is still
// alive in the current GL context.
void ensureMegashader();
