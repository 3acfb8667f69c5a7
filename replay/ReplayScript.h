#pragma once

#include <cstddef>
#include <map>
#include <string>

// No frame number of a script goes beyond this (over a month of play at 30 frames a
// second), so that a press's release one frame later, and the runner's frame count,
// stay far from the end of an int.
constexpr int kMaxReplayFrame = 100000000;
// A script larger than this is refused unread: an hour's recording is a few MB.
constexpr std::size_t kMaxReplayScriptBytes = std::size_t(16) << 20;

// A replay: key events by frame, how many frames to run, the seed for rand, the hour
// for the clock, and the frames whose window image is written to PNG.
//
//   frames 900          run this many frames after the first one
//   seed 7              what rand is seeded with (the game seeds from the clock)
//   hour 22             the local hour the game sees (ghosts walk 21..5)
//   at 30 down Z        key down at frame 30
//   at 31 up Z          key up at frame 31
//   at 40 press Right   down at 40, up at 41
//   at 50 down 164      a key by its framework code, for keys without a name
//   shot 120 title.png  the window's image after frame 120
//
// Key names: Left Right Up Down, the letters A..Z, Space Enter Escape BackSpace Tab,
// F1..F15; any other key by its framework code, 0..255. Events of one frame keep the
// order they are written in.
struct ReplayScript {
    struct KeyEvent {
        bool down;
        int code; // framework key code
    };
    int frames = 0;
    unsigned seed = 1;
    int hour = 12;
    std::multimap<int, KeyEvent> events;
    std::multimap<int, std::string> shots;
};

// Parses a script; on error returns false with "line N: message" in `error`.
bool parseReplayScript(const std::string& text, ReplayScript& script, std::string& error);
// Reads and parses the script file at `path`; a path that is no regular file (a
// directory, a FIFO, a device) or a file over kMaxReplayScriptBytes is refused unread.
// On error returns false with the reason in `error`.
bool readReplayScript(const std::string& path, ReplayScript& script, std::string& error);

// The script as text that parses back to the same script: seed, hour, every event as
// "at N down|up <key>" in order, the shots and the frame count.
std::string writeReplayScript(const ReplayScript& script);

// The framework key code of a key of the script, by name or number, or -1.
int replayKey(const std::string& name);
// What the script calls a key: its name, or its code as a number when it has none.
std::string replayKeyName(int code);
