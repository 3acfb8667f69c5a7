#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An RGB picture (a screenshot), top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    bool load(const std::string& path);
    // A pixel counts as lit when any channel is bright: the game draws light lines on
    // black, so lit pixels are the drawing whatever colour the flicker gave it.
    bool lit(int x, int y) const;
    int litIn(int x, int y, int w, int h) const;
};

// How many pixels of the region are lit in one picture and not the other.
int litDifference(const Picture& a, const Picture& b, int x, int y, int w, int h);
