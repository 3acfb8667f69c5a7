#pragma once

#include <string>

namespace Torva {

struct WindowSize {
    unsigned width;
    unsigned height;
};

// The window every platform's root makes before the program's begin: its size, and the
// title it has until the program names it (Renderer::setTitle).
constexpr WindowSize kFirstWindowSize{960, 640};
constexpr const char* kFirstWindowTitle = "Vadidu";

// The one window of a Program, as the framework and the game use it on every platform.
// Each platform's root makes its own kind (the desktop root a DesktopWindow) and hands
// it to the Program before begin.
class Window {
  public:
    virtual ~Window() = default;

    // How many frames per second display() lets through: it waits until 1/limit second
    // has passed since the previous display returned. 0 means no waiting.
    virtual void setFramerateLimit(unsigned framesPerSecond) = 0;
    virtual unsigned framerateLimit() const = 0;

    virtual void setTitle(const std::string& title) = 0;
    virtual void setSize(unsigned width, unsigned height) = 0;
    virtual WindowSize size() const = 0;
    // Top-left corner on the screen.
    virtual void setPosition(int x, int y) = 0;
    // Moves the window to the middle of the screen (centredPosition).
    virtual void centre() = 0;

    // Shows what was drawn since the last call, then waits for the frame-rate limit.
    virtual void display() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
};

} // namespace Torva

// Where a window of size w x h lands on a screen of dw x dh when centred; each size is
// halved with rounding down first, so the result is negative on a smaller screen.
struct WindowPosition {
    int x;
    int y;
};
WindowPosition centredPosition(unsigned w, unsigned h, unsigned dw, unsigned dh);
