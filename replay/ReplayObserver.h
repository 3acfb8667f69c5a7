#pragma once

#include <string>

namespace Torva {
class Program;
}
class scTarvikRoom;

// What the replay runner reports besides the game's own trace, so a reader (or a test)
// can follow the run: "replay:" lines for rooms entered, phrases shown in full and
// progress flags changing. A recording and its replay print the same lines.
class ReplayObserver {
  public:
    // Looks at the game after `frame` and prints what changed since the last look.
    void look(const Torva::Program& program, int frame);

  private:
    const scTarvikRoom* lastRoom = nullptr;
    std::string lastRoomName;
    bool lastSaid = false;
    int lastFlags = -1;
};
