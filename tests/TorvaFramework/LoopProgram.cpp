#include "LoopProgram.h"

#include "TorvaFramework/InputHub.h"
#include "TorvaFramework/render/GL.h"
#include "TorvaFramework/render/Renderer.h"

#include <chrono>
#include <memory>
#include <thread>

namespace {

struct LoggingKeyboard : Torva::KeyboardInput {
    explicit LoggingKeyboard(std::vector<std::string>& l) : log(l) {}
    void update() override { log.push_back("input"); }
    std::vector<std::string>& log;
};

} // namespace

LoopProgram::LoopProgram() : LoopProgram(Options{}) {}

LoopProgram::LoopProgram(Options o) : options(o) {}

// The scene pointers are inherited, so they would otherwise be destroyed only after this class's
// own log is gone.
LoopProgram::~LoopProgram() {
    currentScene.reset();
    pendingScene.reset();
}

void LoopProgram::begin() {
    log.push_back("begin");
    if (options.renderer) {
        renderer = std::make_unique<Renderer>(this);
        renderer->setSize(960, 640);
    }
    if (options.input) {
        input = std::make_unique<InputHub>(this);
        input->createInputMethods();
        // Replaces whatever keyboard createInputMethods set up, so it has to come after that call.
        input->keyboard = std::make_unique<LoggingKeyboard>(log);
        if (options.initKeyboard)
            input->keyboard->init();
    }
    if (onBegin)
        onBegin();
}

std::string LoopProgram::keys() const {
    if (!input || !input->keyboard)
        return "no keyboard";
    const Torva::KeyboardInput& k = *input->keyboard;
    return "Z " + std::to_string(k.keyDown[90]) + std::to_string(k.keyPressed[90]) +
           std::to_string(k.keyReleased[90]);
}

void LoopProgram::update() {
    // Logged before the base update runs, so the flags are those the frame started with.
    log.push_back("update " + keys());
    Program::update();
}

void LoopProgram::render() {
    ++frames;
    std::string view = "no renderer";
    if (renderer) {
        GLint gl[4] = {};
        glGetIntegerv(GL_VIEWPORT, gl);
        view = "view " + std::to_string(renderer->viewX) + "," + std::to_string(renderer->viewY) +
               "," + std::to_string(renderer->viewWidth) + "," +
               std::to_string(renderer->viewHeight) + " logical " +
               std::to_string(renderer->logicalWidth) + "x" +
               std::to_string(renderer->logicalHeight) + " gl " + std::to_string(gl[0]) + "," +
               std::to_string(gl[1]) + "," + std::to_string(gl[2]) + "," + std::to_string(gl[3]);
        // Whatever this frame leaves behind, the next render must start from the full window.
        renderer->setView(16, 16, 288, 288, 144, 144);
    }
    // Written before the scene draws, so lines logged by the scene or onRender follow it.
    log.push_back("render " + view + " " + keys());
    if (currentScene)
        currentScene->draw();
    if (onRender)
        onRender();
}

void LoopProgram::end() {
    log.push_back("end");
}

// `from` may equal the log's size, giving an empty result, but must not exceed it.
std::vector<std::string> LoopProgram::since(std::size_t from) const {
    return std::vector<std::string>(log.begin() + static_cast<std::ptrdiff_t>(from), log.end());
}

void waitAMoment() {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

// The stopping frame counts too: a stop on the second frame returns 2.
int runUntilStopped(WindowsRoot& root, int limit) {
    int ran = 0;
    while (ran < limit) {
        waitAMoment();
        ++ran;
        if (!root.frame())
            break;
    }
    return ran;
}
