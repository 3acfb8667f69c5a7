/*
 * Sets up a real window with a renderer for drawing tests, reads pixels back from GL, and builds
 * the shared shader. The renderer and the shader are published through the globals theRenderer and
 * megashader, so a GlWindow has to exist before the read and shader functions are called.
 */
#include "GlWindow.h"

#include "TorvaFramework/render/GL.h"
#include "TorvaFramework/render/Renderer.h"
#include "TorvaFramework/render/ShaderBuilder.h"

void GlWindowProgram::begin() {
    renderer = std::make_unique<Renderer>(this);
    renderer->setSize(960, 640);
    theRenderer = renderer.get();
}

GlWindow::GlWindow() {
    root.start(&program);
}

GlWindow::~GlWindow() {
    // The renderer dies with the program member, so the global must not outlive it. A renderer
    // that someone else has published since is left alone.
    if (theRenderer == program.renderer.get())
        theRenderer = nullptr;
}

Rgba readPixel(int x, int y) {
    Rgba p{};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &p);
    return p;
}

std::vector<std::uint8_t> readPixels(int x, int y, int w, int h) {
    // The cast comes first so that the whole product is computed as size_t; a 2 x 3 region takes
    // 24 bytes.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
}

void ensureMegashader() {
    // The program goes with the window it was built in, so a later window in the same
    // process needs a fresh build.
    if (megashader && glIsProgram(megashader->programName))
        return;
    delete megashader;
    // Cleared before the build, so that an exception on the way leaves null and not a dangling
    // pointer.
    megashader = nullptr;
    ShaderBuilder builder;
    builder.loadVertexShader("res/Shader.vsh");
    builder.loadFragmentShader("res/Shader.fsh");
    builder.addAttribute(0, "position");
    builder.addAttribute(2, "color");
    builder.addAttribute(3, "texcoord0");
    builder.addUniform("supermatrix");
    megashader = builder.generate().release();
}
