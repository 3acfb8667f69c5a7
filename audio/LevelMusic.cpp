/*
 * Switches the looping song by name. The last requested name is remembered even if it had no song,
 * so repeating it does nothing.
 */
#include "LevelMusic.h"

#include "SoundEngine.h"

#include <AL/al.h>
#include <cstdio>

std::string currentSongName;
double currentSong = -1;

namespace {
std::vector<std::pair<std::string, double>> levelSongs;
}

void setLevelSongs(std::vector<std::pair<std::string, double>> table) {
    levelSongs = std::move(table);
}

void playsoundforlevel(const std::string& name) {
    std::printf("playsoundforlevel(\"%s\")\n", name.c_str());
    if (name == currentSongName)
        return;
    currentSongName = name;
    // At start-up, or after a name without a song, there is no source to stop.
    if (soundindex(currentSong) >= 0)
        alSourceStop(soundsource(currentSong));
    currentSong = -1;
    // The first match wins; without one, the id stays -1.
    for (const auto& [songName, id] : levelSongs) {
        if (songName == name) {
            currentSong = id;
            break;
        }
    }
    loopsound(currentSong);
}
