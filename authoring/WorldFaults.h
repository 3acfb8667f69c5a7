#pragma once

#include "WorldMap.h"

#include <string>
#include <vector>

// One fault of the world, with the room and cell it was found at.
struct Finding {
    std::string room;
    int column = -1;
    int row = -1;
    std::string message;
};

// Everything a room author can get wrong that the game would not complain about:
// broken, one-way or unmarked doors, things placed where the hero can never stand,
// unknown songs and talker types, phrases that don't fit the text box, wrap badly or
// use missing glyphs, and rooms that cannot be reached from the town.
std::vector<Finding> checkWorld(const WorldMap& world, const std::string& startRoom);

std::string describe(const Finding& finding);
