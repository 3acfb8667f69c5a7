/*
 * Defines the progress flags once for the whole program, each starting false.
 */
#include "GameState.h"

bool hasKey = false;
bool hasBoat = false;
bool hasCrown = false;
bool gameStarted = false;
bool gameEnding = false;
