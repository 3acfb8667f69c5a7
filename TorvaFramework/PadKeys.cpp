/*
 * Merges all pads into five key states and reports those that differ from the last call.
 */
#include "PadKeys.h"

#include "KeyCodes.h"

namespace {

// Same order as the indexes of now and held.
const int kCodes[5] = {Torva::KeyLeft, Torva::KeyRight, Torva::KeyUp, Torva::KeyDown, Torva::KeyZ};

} // namespace

std::vector<PadKeys::Change> PadKeys::step(const std::vector<PadReading>& pads) {
    bool now[5] = {};
    for (const PadReading& p : pads) {
        // An unplugged pad adds nothing, so a key only it held is reported as up.
        if (!p.connected)
            continue;
        // Strict comparison: -0.5 is still at rest, -0.6 is Left.
        now[0] = now[0] || p.leftX < -kDeadZone || p.padX < -kDeadZone;
        now[1] = now[1] || p.leftX > kDeadZone || p.padX > kDeadZone;
        now[2] = now[2] || p.leftY < -kDeadZone || p.padY < -kDeadZone;
        now[3] = now[3] || p.leftY > kDeadZone || p.padY > kDeadZone;
        now[4] = now[4] || p.buttons[kZButton];
    }
    std::vector<Change> changes;
    for (int i = 0; i < 5; ++i) {
        if (now[i] != held[i])
            changes.push_back({kCodes[i], now[i]});
        held[i] = now[i];
    }
    return changes;
}
