#pragma once

#include "World.h"

#include <string>
#include <vector>

// The shortest way to finish the game: from the start room's player position, take the
// key, the boat and the crown and complete the move that starts the ending, moving by
// the player's rules (tiles, water and the boat, the gate and locked doors and the key,
// talkers in the way, doors on arrival). Each move is "Left", "Right", "Up" or "Down".
struct WinningRoute {
    bool found = false;
    std::vector<std::string> moves;
    std::string failure; // what could not be reached, when not found
};

// Ghosts stand in the way as the world was loaded: shown at night, gone by day.
WinningRoute findWinningRoute(const World& world, const std::string& startRoom);
