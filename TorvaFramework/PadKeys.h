#pragma once

#include "PadSource.h"

#include <vector>

// Turns pad readings into the keys the game knows: the d-pad or the left stick beyond
// the dead zone are the arrow keys, the bottom face button (button 0, A on the common
// layout) is Z. Only changes are reported, so a pad at rest never touches the keyboard.
class PadKeys {
  public:
    // How far the stick must be pushed (of 1) before it counts as an arrow: far enough
    // that a worn stick resting off-centre does not walk.
    static constexpr float kDeadZone = 0.5f;
    static constexpr int kZButton = 0;

    struct Change {
        int code; // framework key code
        bool down;
        bool operator==(const Change& o) const { return code == o.code && down == o.down; }
    };

    // The keys held by all connected pads together, compared with the previous call.
    std::vector<Change> step(const std::vector<PadReading>& pads);

  private:
    // Left, Right, Up, Down, Z.
    bool held[5] = {};
};
