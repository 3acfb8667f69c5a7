#pragma once

// The game's progress: the only state that passes from one room to the next. All false
// when the program starts; the restart after the ending clears them.
extern bool hasKey;
extern bool hasBoat;
extern bool hasCrown;
extern bool gameStarted;
extern bool gameEnding;
