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

// Loads every "res/*.oel" of the game folder `gameDir` (where the game would run), with
// the ghosts shown or hidden as the game's first frame at `hour` would leave them.
// The loader's trace lines are kept off standard output.
World loadWorld(const std::string& gameDir, int hour);

// Holds the key and boat flags at the given values while it lives, so the game's own
// walk and lock rules can be asked about any state of a search.
class HeldProgress {
  public:
    HeldProgress(bool key, bool boat);
    ~HeldProgress();
    HeldProgress(const HeldProgress&) = delete;
    HeldProgress& operator=(const HeldProgress&) = delete;

  private:
    bool savedKey;
    bool savedBoat;
};
