#pragma once

#include "TorvaFramework/Window.h"

namespace Torva {

// The web's window: a WebGL 1 context on the page's canvas (id "canvas"). The page
// decides where the canvas sits and how large it looks; the window sets the size of its
// drawing buffer. Presenting is the browser's business: it shows what was drawn when
// the frame callback returns, so display() only counts.
class WebWindow : public Window {
  public:
    // Makes the context current, without depth, stencil, alpha or antialiasing. Without
    // WebGL (or its vertex array objects) there is no context: hasContext() says so and
    // nothing may be drawn.
    WebWindow(unsigned width, unsigned height, const std::string& title);
    ~WebWindow() override;

    bool hasContext() const { return context != 0; }

    void setFramerateLimit(unsigned framesPerSecond) override { limit = framesPerSecond; }
    unsigned framerateLimit() const override { return limit; }
    void setTitle(const std::string& title) override;
    void setSize(unsigned width, unsigned height) override;
    WindowSize size() const override;
    // A page has no window position: the page centres the canvas itself.
    void setPosition(int, int) override {}
    void centre() override {}
    void display() override {}
    void close() override { open = false; }
    bool isOpen() const override { return open; }

  private:
    int context = 0;
    unsigned limit = 0;
    bool open = true;
};

} // namespace Torva
