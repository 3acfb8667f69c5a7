#pragma once

#include "Window.h"

#include <cstdint>
#include <memory>

class Renderer;
class InputHub;

namespace Torva {

class Scene;

// The application object that the frame loop drives. It owns its window (which the
// platform's root makes before begin), renderer, input hub and scenes. A scene switch is
// requested by storing a new scene in pendingScene; it happens at the start of the next
// update, never while the old scene's own code is running.
class Program {
  public:
    Program();
    virtual ~Program();

    virtual void begin();
    virtual void update();
    virtual void render() {}
    virtual void end();

    std::unique_ptr<Scene> currentScene;
    std::unique_ptr<Scene> pendingScene;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<InputHub> input;
    std::uint32_t frameRate = 30;
    std::unique_ptr<Window> window;
};

} // namespace Torva

// The one program of the process; the framework declares it, the game defines it.
Torva::Program* getProgram();
