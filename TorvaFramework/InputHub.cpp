/*
 * Creates the input methods and updates those in use. Until createInputMethods has run the
 * pointers are null, and updateAll skips them.
 */
#include "InputHub.h"

#include <cstdio>

void InputHub::createInputMethods() {
    keyboard = std::make_unique<Torva::KeyboardInput>();
    std::printf("BINGO! %i\n", 0);
    keyboard->deinit();
    gamepad = std::make_unique<Torva::Xbox360Input>();
    std::printf("BONGO! %i\n", 0);
    gamepad->deinit();
    touch = std::make_unique<Torva::TouchInput>(this);
    touch->deinit();
    accelerometer = std::make_unique<Torva::AccelerometerInput>();
    accelerometer->deinit();
}

void InputHub::updateAll() {
    Torva::InputMethod* methods[] = {keyboard.get(), gamepad.get(), touch.get(),
                                     accelerometer.get()};
    for (Torva::InputMethod* m : methods) {
        // Asked anew each frame, so a method initialised or deinitialised between frames joins or
        // leaves at the next one.
        if (m && m->isInitialized())
            m->update();
    }
}
