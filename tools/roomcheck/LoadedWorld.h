#pragma once

#include "authoring/WorldMap.h"

#include <string>
#include <vector>

// Every room of a res/ folder, loaded with the game's own loader as the game would
// load it on a first visit (no items taken yet), as a map for the world checks.
struct LoadedWorld {
    WorldMap map; // rooms by name
    std::vector<std::string> loadErrors;
};

// Loads every "res/*.oel" of the game folder `gameDir` (where the game would run), with
// the ghosts shown or hidden as the game's first frame at `hour` would leave them.
// The loader's trace lines are kept off standard output.
LoadedWorld loadWorld(const std::string& gameDir, int hour);
