#pragma once

#include <string>

namespace Torva {
class Program;
}
class RenderBuffer;

// Knows where drawing goes (the window or a render buffer) and how the current view
// rectangle maps logical pixels onto it. View rectangles are given top-left origin,
// y down, in pixels of the current target.
class Renderer {
  public:
    explicit Renderer(Torva::Program* owner);

    void setTitle(const std::string& newTitle);
    void setSize(int newWidth, int newHeight);
    void centreWindow();
    void setView(int x, int y, int w, int h, int logicalW, int logicalH);
    void resetView();
    // Makes a render buffer (or the window, for none) the target. Follow with setView:
    // the view is converted with the height of the target bound at that moment.
    void bindTarget(RenderBuffer* buffer);

    Torva::Program* program;
    int width = 0;
    int height = 0;
    std::string title;
    int viewX = 0;
    int viewY = 0;
    int viewWidth = 0;
    int viewHeight = 0;
    int logicalWidth = 0;
    int logicalHeight = 0;
    RenderBuffer* target = nullptr;
};

// The renderer that sprites are made with.
extern Renderer* theRenderer;
