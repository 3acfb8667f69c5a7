/*
 * Accepts a song name only if it matches an entry of kLevelSongNames exactly, case included.
 */
#include "Songs.h"

bool isKnownSong(std::string_view name) {
    for (const char* song : kLevelSongNames) {
        if (name == song)
            return true;
    }
    return false;
}
