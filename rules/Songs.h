#pragma once

#include <string_view>

// The songs a room (or the game) can ask the level music for, by name. "none" is not
// one of them: a room that names it is silent.
inline constexpr const char* kLevelSongNames[] = {
    "scarysong", "pathsong",  "gravesong", "boat",      "cavesong",
    "townsong",  "altarsong", "beachsong", "limbosong", "secret",
};
constexpr int kLevelSongCount = sizeof kLevelSongNames / sizeof kLevelSongNames[0];

// The sound file each song is played from, in the order of the names.
inline constexpr const char* kLevelSongFiles[kLevelSongCount] = {
    "scarycave.ogg", "pathsong.ogg",  "gravesong.ogg", "boatsong.ogg",  "cavesong.ogg",
    "townsong.ogg",  "altarsong.ogg", "beachsong.ogg", "limbosong.ogg", "itsasecret.ogg",
};

bool isKnownSong(std::string_view name);
