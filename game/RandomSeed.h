#pragma once

#include <functional>

// What the game seeds rand with at start-up: the current time in seconds, so every run
// flickers and picks differently. Tests and the replay runner put their own seed in, so
// a run repeats.
unsigned randomSeed();

// Replaces where the seed comes from; an empty function restores the clock.
void setSeedSource(std::function<unsigned()> source);
