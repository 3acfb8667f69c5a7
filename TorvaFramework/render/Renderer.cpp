/*
 * Turns window settings and view rectangles into window calls and GL state. The setters store each
 * value first and pass it to the window only when one exists. Sprite::draw later reads the logical
 * size kept here. Binding a target leaves the view alone, so setView has to follow it.
 */
#include "Renderer.h"

#include "../Program.h"
#include "GL.h"
#include "RenderBuffer.h"

Renderer* theRenderer = nullptr;

// Needs a current GL context. The size is still 0 x 0, so the view stays empty until it is set
// again after setSize.
Renderer::Renderer(Torva::Program* owner) : program(owner) {
    resetView();
}

void Renderer::setTitle(const std::string& newTitle) {
    title = newTitle;
    if (program && program->window)
        program->window->setTitle(title);
}

void Renderer::setSize(int newWidth, int newHeight) {
    width = newWidth;
    height = newHeight;
    if (program && program->window)
        program->window->setSize(static_cast<unsigned>(width), static_cast<unsigned>(height));
}

void Renderer::centreWindow() {
    if (program && program->window)
        program->window->centre();
}

void Renderer::setView(int x, int y, int w, int h, int logicalW, int logicalH) {
    viewX = x;
    viewY = y;
    viewWidth = w;
    viewHeight = h;
    logicalWidth = logicalW;
    logicalHeight = logicalH;
    // GL counts y from the bottom edge: with a target 512 high, y = 100 and h = 200 give 512 - 200
    // - 100 = 212.
    const int targetHeight = target ? target->height : height;
    glScissor(x, targetHeight - h - y, w, h);
    glViewport(x, targetHeight - h - y, w, h);
}

void Renderer::resetView() {
    viewX = 0;
    viewY = 0;
    viewWidth = width;
    viewHeight = height;
    logicalWidth = width;
    logicalHeight = height;
    glScissor(0, 0, width, height);
    glViewport(0, 0, width, height);
}

void Renderer::bindTarget(RenderBuffer* buffer) {
    target = buffer;
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, buffer ? buffer->framebufferName : 0);
}
