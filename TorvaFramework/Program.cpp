#include "Program.h"

#include "InputHub.h"
#include "MessageBox.h"
#include "Scene.h"
#include "render/Renderer.h"

#include <cstdio>

namespace Torva {

Program::Program() = default;
Program::~Program() {
    forgetMessageParentWindow(window.get());
}

void Program::begin() {
    std::printf("Program::begin() -- This method must be overridden by a child class.\n");
}

void Program::update() {
    if (currentScene)
        currentScene->update();
    if (pendingScene) {
        std::printf("NEW SCENE!\n");
        // Held here, not in pendingScene, so that a request made from inside the old
        // scene's end or the new scene's begin cannot destroy the scene that is running.
        std::unique_ptr<Scene> next = std::move(pendingScene);
        if (currentScene) {
            currentScene->end();
            currentScene.reset();
        }
        next->begin();
        currentScene = std::move(next);
    }
    // A request made during the switch itself is dropped with the rest.
    pendingScene.reset();
}

void Program::end() {
    std::printf("Program::end() -- This method must be overridden by a child class.\n");
}

} // namespace Torva
