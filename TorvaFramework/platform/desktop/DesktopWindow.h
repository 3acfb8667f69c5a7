#pragma once

#include "TorvaFramework/Window.h"

#include <memory>

namespace sf {
class Window;
}

namespace Torva {

// The desktop's window: an SFML window with its OpenGL context. The desktop root polls
// its events through native(); everything else goes through Torva::Window.
class DesktopWindow : public Window {
  public:
    // Opens the window with a 32-bit colour buffer, a close button only (no resize
    // frame) and an OpenGL 2.0 context with no depth or stencil buffer and no
    // antialiasing, made current.
    DesktopWindow(unsigned width, unsigned height, const std::string& title);
    ~DesktopWindow() override;

    void setFramerateLimit(unsigned framesPerSecond) override;
    unsigned framerateLimit() const override { return limit; }
    void setTitle(const std::string& title) override;
    void setSize(unsigned width, unsigned height) override;
    WindowSize size() const override;
    void setPosition(int x, int y) override;
    void centre() override;
    void display() override;
    void close() override;
    bool isOpen() const override;

    // Fullscreen covers the whole screen (the desktop's size, at the top-left corner,
    // asked of the window manager as its fullscreen state); leaving it gives back the
    // size the window had and centres it. The GL context stays the same throughout.
    void setFullscreen(bool on);
    bool isFullscreen() const { return fullscreen; }

    // Makes the window's GL context current again, e.g. after another window drew.
    void activate();
    sf::Window& native() { return *window; }

  private:
    std::unique_ptr<sf::Window> window;
    unsigned limit = 0;
    bool fullscreen = false;
    WindowSize windowed = {0, 0};
};

} // namespace Torva
