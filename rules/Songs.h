#pragma once

#include <string_view>

// The songs a room (or the game) can ask the level music for, by name. "none" is not
// one of them: a room that names it is silent.
inline constexpr const char* kLevelSongNames[] = {
    "scarysong", "pathsong",  "gravesong", "boat",      "cavesong",
    "townsong",  "altarsong", "beachsong", "limbosong", "secret",
};
constexpr int kLevelSongCount = sizeof kLevelSongNames / sizeof kLevelSongNames[0];

bool isKnownSong(std::string_view name);
