/*
 * Feeds the events filed under one frame to the keyboard; equal_range walks them in insertion
 * order, so a tap's down arrives before its up.
 */
#include "ScriptKeys.h"

#include "TorvaFramework/InputHub.h"
#include "TorvaFramework/KeyboardInput.h"
#include "TorvaFramework/Program.h"

void deliverScriptKeys(const ReplayScript& script, int frame, Torva::Program& program) {
    auto [first, last] = script.events.equal_range(frame);
    for (auto it = first; it != last; ++it) {
        if (program.input && program.input->keyboard)
            program.input->keyboard->handleKeyEvent(it->second.code, it->second.down);
    }
}
