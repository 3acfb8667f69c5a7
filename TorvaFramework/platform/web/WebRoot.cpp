#include "WebRoot.h"

#include "TorvaFramework/FrameSteps.h"
#include "TorvaFramework/InputHub.h"
#include "TorvaFramework/KeyboardInput.h"
#include "TorvaFramework/MessageBox.h"
#include "TorvaFramework/Program.h"
#include "TorvaFramework/Scene.h"
#include "TorvaFramework/render/GL.h"
#include "TorvaFramework/render/Renderer.h"
#include "WebKeys.h"
#include "WebWindow.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <memory>

namespace {

// The page learns when the first picture is there (it hides its loading line, and the
// benchmark takes the time).
// JavaScript, not C++: kept as written.
// clang-format off
EM_JS(void, tellPageFirstFrame, (), {
    if (Module['onFirstFrame'])
        Module['onFirstFrame']();
});

// Without WebGL nothing will ever be drawn: the page says so in place of its loading line.
EM_JS(void, tellPageStartFailed, (), {
    if (Module['onStartFailed'])
        Module['onStartFailed']();
});
// clang-format on

EM_BOOL onKey(int eventType, const EmscriptenKeyboardEvent* event, void* userData) {
    auto* root = static_cast<WebRoot*>(userData);
    const int code = Torva::translateWebKey(event->code);
    // A held key repeats in the browser; on the desktop key repeat is off.
    if (!event->repeat || eventType != EMSCRIPTEN_EVENT_KEYDOWN) {
        if (Torva::KeyboardInput* keyboard = Torva::initialisedKeyboard(root->program))
            keyboard->handleKeyEvent(code, eventType == EMSCRIPTEN_EVENT_KEYDOWN);
    }
    return Torva::webKeyBelongsToGame(code) ? EM_TRUE : EM_FALSE;
}

const char* onLeave(int, const void*, void* userData) {
    static_cast<WebRoot*>(userData)->leave();
    return nullptr;
}

void onRefresh(void* userData) {
    auto* root = static_cast<WebRoot*>(userData);
    if (!root->frame())
        emscripten_cancel_main_loop();
}

} // namespace

void WebRoot::run(Torva::Program* p) {
    if (!start(p))
        return;
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
    emscripten_set_beforeunload_callback(this, onLeave);
    // 0: called at every refresh of the screen; the pacer picks the game's frames.
    emscripten_set_main_loop_arg(onRefresh, this, 0, EM_FALSE);
}

bool WebRoot::start(Torva::Program* p) {
    program = p;
    auto window = std::make_unique<Torva::WebWindow>(
        Torva::kFirstWindowSize.width, Torva::kFirstWindowSize.height, Torva::kFirstWindowTitle);
    if (!window->hasContext()) {
        Torva::tellGraphicsRefused();
        tellPageStartFailed();
        return false;
    }
    program->window = std::move(window);
    setMessageParentWindow(program->window.get());

    // WebGL has no fixed-function state to switch on: textures are always on for the
    // shader, and vertex data comes only through attributes.
    Torva::startProgram(*program, [] {});
    tellPageFirstFrame();
    return true;
}

bool WebRoot::frame() {
    if (!Torva::hasRenderer(*program, "Torva-WebRoot"))
        return false;
    Torva::Window* window = program->window.get();
    if (!window)
        return false;
    if (!window->isOpen()) {
        Torva::finishProgram(*program);
        return false;
    }
    const unsigned limit = window->framerateLimit();
    if (limit > 0) {
        if (limit != pacerRate) {
            pacer = FramePacer(limit);
            pacerRate = limit;
        }
        if (!pacer.due(emscripten_get_now()))
            return true;
    }

    const double began = emscripten_get_now();
    Torva::runFrame(*program);
    if (frameListener)
        frameListener(emscripten_get_now() - began);
    return true;
}

void WebRoot::leave() {
    if (program && program->window && program->window->isOpen()) {
        program->window->close();
        frame();
    }
}
