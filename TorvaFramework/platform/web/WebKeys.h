#pragma once

namespace Torva {

// Maps a browser key (KeyboardEvent.code, the key's place on the keyboard: "ArrowLeft",
// "KeyZ", "Digit1") to its framework code (KeyCodes.h); keys without one give 0.
int translateWebKey(const char* code);

// Whether the page must not act on the key itself: the arrow keys and the space bar
// would scroll it, and the game's own keys belong to the game.
bool webKeyBelongsToGame(int frameworkCode);

} // namespace Torva
