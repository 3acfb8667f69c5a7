#pragma once

#include <map>
#include <string>
#include <vector>

// A replay: key events by frame, how many frames to run, the seed for rand, the hour
// for the clock, and the frames whose window image is written to PNG.
//
//   frames 900          run this many frames after the first one
//   seed 7              what rand is seeded with (the game seeds from the clock)
//   hour 22             the local hour the game sees (ghosts walk 21..5)
//   at 30 down Z        key down at frame 30 (keys: Left Right Up Down Z)
//   at 31 up Z          key up at frame 31
//   at 40 press Right   down at 40, up at 41
//   shot 120 title.png  the window's image after frame 120
struct ReplayScript {
    struct KeyEvent {
        bool down;
        int sfmlKey;
    };
    int frames = 0;
    unsigned seed = 1;
    int hour = 12;
    std::multimap<int, KeyEvent> events;
    std::multimap<int, std::string> shots;
};

// Parses a script; on error returns false with "line N: message" in `error`.
bool parseReplayScript(const std::string& text, ReplayScript& script, std::string& error);

// The SFML key code of a key name of the script, or -1.
int replayKey(const std::string& name);
