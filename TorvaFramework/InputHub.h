#pragma once

#include "AccelerometerInput.h"
#include "KeyboardInput.h"
#include "TouchInput.h"
#include "Xbox360Input.h"

#include <memory>

namespace Torva {
class Program;
}

// Holds the four input methods of a Program and polls the initialised ones each frame.
class InputHub {
  public:
    explicit InputHub(Torva::Program* owner) : program(owner) {}

    // Creates the four methods, each left uninitialised; the Program's begin inits them.
    void createInputMethods();
    void updateAll();

    Torva::Program* program;
    std::unique_ptr<Torva::KeyboardInput> keyboard;
    std::unique_ptr<Torva::Xbox360Input> gamepad;
    std::unique_ptr<Torva::TouchInput> touch;
    std::unique_ptr<Torva::AccelerometerInput> accelerometer;
};
