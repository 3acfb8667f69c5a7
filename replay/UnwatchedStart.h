#pragma once

#include "TorvaFramework/Program.h"
#include "TorvaFramework/Window.h"

// How the tools start the real game: the replay runner, its recorder, the soak run, the
// benchmark and the page's replay.

// The seed and the hour the game sees for the whole run.
void holdClock(unsigned seed, int hour);

// The program, ready for its root to start: the work ahead (the sounds, the sheet
// decode, the sound device) is started, so that it runs while the root makes the
// window, as in the game itself. `unwatched`: nobody is there to dismiss a message;
// showMessage has already written it to standard error.
Torva::Program& readyGame(bool unwatched);

// Starts the real game in the platform's `root` for a run nobody watches, its frames
// unpaced (as fast as the driver allows): ready, the window and the first frame. None
// when the root refused to start (a browser without WebGL; the page has been told).
template <typename Root> Torva::Program* startUnwatched(Root& root) {
    Torva::Program& program = readyGame(true);
    root.start(&program);
    if (!program.window)
        return nullptr;
    program.window->setFramerateLimit(0);
    return &program;
}
