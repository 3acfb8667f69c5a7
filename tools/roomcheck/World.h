#pragma once

#include "game/scTarvikRoom.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// Every room of a res/ folder, loaded with the game's own loader as the game would
// load it on a first visit (no items taken yet).
struct World {
    std::map<std::string, std::unique_ptr<scTarvikRoom>> rooms;
    // The "type" of each talker, in the rooms' entity order: the loader keeps only the
    // picture and voice a type stands for, so the names are read from the files.
    std::map<std::string, std::vector<std::string>> talkerTypes;
    std::vector<std::string> loadErrors;
};

// Loads every "res/*.oel" of the game folder `gameDir` (where the game would run).
// The loader's trace lines are kept off standard output.
World loadWorld(const std::string& gameDir);
