#include "Program.h"

#include "InputHub.h"
#include "Scene.h"
#include "render/Renderer.h"

#include <SFML/Window/Window.hpp>
#include <cstdio>

namespace Torva {

Program::Program() = default;
Program::~Program() = default;

void Program::begin() {
    std::printf("Program::begin() -- This method must be overridden by a child class.\n");
}

void Program::update() {
    if (currentScene)
        currentScene->update();
    if (pendingScene) {
        std::printf("NEW SCENE!\n");
        if (currentScene) {
            currentScene->end();
            currentScene.reset();
        }
        pendingScene->begin();
        currentScene = std::move(pendingScene);
    }
    pendingScene.reset();
}

void Program::end() {
    std::printf("Program::end() -- This method must be overridden by a child class.\n");
}

} // namespace Torva
