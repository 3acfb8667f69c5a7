#pragma once

#include <string>
#include <vector>

// What the game's window shows, read through the X server (XDisplay.h).

// A pixel the palette lights, against the black background (0xRRGGBB).
bool lit(unsigned long rgb);
int litCount(const std::vector<unsigned long>& pixels);

// Title line 1, sixteen "~" across the world view: white only while the title shows.
bool titleShows(unsigned long window);
