#pragma once

namespace Torva {

// Maps an SFML key code (sf::Keyboard::Key) to its framework code (KeyCodes.h); keys
// without one, and codes outside SFML's range, give 0.
int translateKey(int sfmlKey);

} // namespace Torva
