#pragma once

#include <string>

namespace Torva {

// Framework key codes are Windows virtual-key codes, so game code reads the same
// numbers on every platform: arrows 37..40, Z 90.
enum KeyCode : int {
    KeyBackSpace = 8,
    KeySpace = 32,
    KeyLeft = 37,
    KeyUp = 38,
    KeyRight = 39,
    KeyDown = 40,
    KeyZ = 90,
};

// Maps an SFML key code (sf::Keyboard::Key) to its framework code; keys without one,
// and codes outside SFML's range, give 0.
int translateKey(int sfmlKey);

// The capital letter for 65..90, " " for 32, empty for every other code.
std::string keyToText(int code);

} // namespace Torva
