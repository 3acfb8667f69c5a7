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

// The hatch: the floor picture of a way down or up (a hole, a ladder, a trapdoor).
constexpr int kHatchTile = 37;

// Whether a door of w x h cells at (col, row) lies inside a room of the size, off its
// edge: such a door reads as nothing unless it stands on the hatch or its lock shows.
bool isInsideDoor(int col, int row, int w, int h, int roomWidth, int roomHeight);
