/*
 * Runs a program's life in steps: GL set-up and begin, then frames, then the end. A frame goes
 * from input to update to render to display, and runFrame adds the keyboard's clean-up to the
 * steps of the first frame. The program and its window must exist throughout, while the input hub
 * and renderer may be null within a frame.
 */
#include "FrameSteps.h"

#include "InputHub.h"
#include "KeyboardInput.h"
#include "MessageBox.h"
#include "Program.h"
#include "Scene.h"
#include "Window.h"
#include "render/GL.h"
#include "render/Renderer.h"

#include <cstdio>

namespace Torva {

void tellGraphicsRefused() {
    showMessage("This game requires a graphics card with OpenGL 2.0 or later. Sadly, yours "
                "doesn't.\n\nBoohoo.",
                "Torva Framework");
}

void startProgram(Program& program, const std::function<void()>& backEndGl) {
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glFlush();
    backEndGl();

    const WindowSize size = program.window->size();
    glViewport(0, 0, static_cast<GLsizei>(size.width), static_cast<GLsizei>(size.height));
    // Enabled after the clear above, which therefore covers the whole window; later clears are
    // confined to the scissor box.
    glEnable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // Runs with the GL state already in place, so the program's own set-up can build on it.
    program.begin();

    // The first frame polls no events.
    runFirstFrame(program);
}

bool hasRenderer(const Program& program, const char* root) {
    if (program.renderer)
        return true;
    std::printf("FATAL %s:%i -- %s\n", root, 74, "Program has no Renderer! ... Dying.");
    return false;
}

KeyboardInput* initialisedKeyboard(Program* program) {
    if (!program || !program->input || !program->input->keyboard)
        return nullptr;
    KeyboardInput* keyboard = program->input->keyboard.get();
    return keyboard->isInitialized() ? keyboard : nullptr;
}

void runFirstFrame(Program& program) {
    // Input comes before the program's update, so the update sees this frame's state.
    if (program.input)
        program.input->updateAll();
    program.update();
    if (program.renderer)
        program.renderer->resetView();
    program.render();
    program.window->display();
}

void runFrame(Program& program) {
    runFirstFrame(program);
    // Looked up after the frame, so a keyboard initialised during it has its flags cleared too.
    if (KeyboardInput* keyboard = initialisedKeyboard(&program))
        keyboard->endFrame();
}

void finishProgram(Program& program) {
    // Done first, so a message shown by either end call below has no closed window as its parent.
    setMessageParentWindow(nullptr);
    if (program.currentScene)
        program.currentScene->end();
    program.end();
}

} // namespace Torva
