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
    // The same fault as the room editor lists it: in the author's words (names, never
    // tile ids) and with a sentence on how to mend it. The editor has checks of its own
    // for phrases and for where doors lead, so findings about those are marked.
    enum class Topic { Other, Phrase, DoorLink };
    Topic topic = Topic::Other;
    bool breaksGame = true; // false when it only looks imperfect
    std::string words = {};
    std::string howToMend = {};
};

// Everything a room author can get wrong that the game would not complain about:
// broken, one-way or unmarked doors, things placed where the hero can never stand,
// unknown songs and talker types, phrases that don't fit the text box, wrap badly or
// use missing glyphs, and rooms that cannot be reached from the town.
std::vector<Finding> checkWorld(const WorldMap& world, const std::string& startRoom);

std::string describe(const Finding& finding);

// Whether a door of w x h cells at (col, row) lies inside a room of the size, off its
// edge: such a door reads as nothing unless it stands on the hatch or its lock shows.
bool isInsideDoor(int col, int row, int w, int h, int roomWidth, int roomHeight);
