#pragma once

#include "Score.h"

#include <vector>

// Renders exactly one loop of the song. The song is played twice without a break and
// the second pass is kept: its head already holds the release and echo tails of the
// end of the loop, so when the game jumps from the last sample back to the first, the
// sound carries on as if the song simply went on playing.
std::vector<float> renderSong(const Song& song, int sampleRate);

// Scales samples so that the loudest one reaches peak.
void normalise(std::vector<float>& samples, double peak);
