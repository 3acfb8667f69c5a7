#pragma once

#include <string>

namespace Torva {

// Framework key codes are Windows virtual-key codes, so game code reads the same
// numbers on every platform: arrows 37..40, letters 65..90 (A..Z), F1..F15 112..126.
// Each platform's root turns its own keys into these before they reach the keyboard.
enum KeyCode : int {
    KeyBackSpace = 8,
    KeyEnter = 13,
    KeySpace = 32,
    KeyLeft = 37,
    KeyUp = 38,
    KeyRight = 39,
    KeyDown = 40,
    KeyC = 67,
    KeyM = 77,
    KeyS = 83,
    KeyZ = 90,
    KeyF11 = 122,
};

// The capital letter for 65..90, " " for 32, empty for every other code.
std::string keyToText(int code);

} // namespace Torva
