#include "LevelMusic.h"

#include "SoundEngine.h"

#include <AL/al.h>
#include <cstdio>

std::string currentSongName;
double currentSong = -1;

namespace {

std::vector<std::pair<std::string, double>> levelSongs;

// The sound id of the song of that name; -1 for a name with none.
double songNamed(const std::string& name) {
    for (const auto& [songName, id] : levelSongs) {
        if (songName == name)
            return id;
    }
    return -1;
}

} // namespace

void setLevelSongs(std::vector<std::pair<std::string, double>> table) {
    levelSongs = std::move(table);
    // In the browser the songs arrive behind the title, and the Z that closes it may ask
    // for the town's song before they are there: the song asked for plays once they are.
    if (!currentSongName.empty() && soundindex(currentSong) < 0) {
        currentSong = songNamed(currentSongName);
        loopsound(currentSong);
    }
}

void playsoundforlevel(const std::string& name) {
    std::printf("playsoundforlevel(\"%s\")\n", name.c_str());
    if (name == currentSongName)
        return;
    currentSongName = name;
    if (soundindex(currentSong) >= 0)
        alSourceStop(soundsource(currentSong));
    currentSong = songNamed(name);
    loopsound(currentSong);
}
