#pragma once

#include <string>
#include <utility>
#include <vector>

// At most one song loops at a time, chosen by name (a room's song, "boat" on water,
// "secret"). Both values live for the whole run.
extern std::string currentSongName; // the last name asked for; empty at start-up
extern double currentSong;          // sound id of the selected song, -1 for none

// The songs that can be chosen, as name -> sound id, tried in this order. The asset
// catalogue fills it once the songs are registered; a song that failed to load has -1.
// A name asked for before (while the songs were still on their way) starts its song now.
void setLevelSongs(std::vector<std::pair<std::string, double>> table);

// The same name again leaves the song playing where it is. Any other name stops the
// current song and starts its own from the beginning; a name with no song (or a
// failed one) leaves the music silent. Names are case-sensitive.
void playsoundforlevel(const std::string& name);
