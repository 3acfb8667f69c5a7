#include "FrameSteps.h"

#include "InputHub.h"
#include "KeyboardInput.h"
#include "MessageBox.h"
#include "Program.h"
#include "Scene.h"
#include "Window.h"
#include "render/Renderer.h"

namespace Torva {

KeyboardInput* initialisedKeyboard(Program* program) {
    if (!program || !program->input || !program->input->keyboard)
        return nullptr;
    KeyboardInput* keyboard = program->input->keyboard.get();
    return keyboard->isInitialized() ? keyboard : nullptr;
}

void runFirstFrame(Program& program) {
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
    if (KeyboardInput* keyboard = initialisedKeyboard(&program))
        keyboard->endFrame();
}

void finishProgram(Program& program) {
    setMessageParentWindow(nullptr);
    if (program.currentScene)
        program.currentScene->end();
    program.end();
}

} // namespace Torva
