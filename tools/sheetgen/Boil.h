#pragma once

#include <cstdint>
#include <vector>

// A drawing at source resolution: one alpha value per pixel (every pixel is white).
struct Drawing {
    int w = 0;
    int h = 0;
    std::vector<std::uint8_t> alpha;

    std::uint8_t at(int x, int y) const {
        return (x < 0 || y < 0 || x >= w || y >= h) ? 0
                                                    : alpha[static_cast<std::size_t>(y * w + x)];
    }
};

// The same drawing with a few outline pixels nudged by one pixel, so that switching
// between variants at random looks like a hand-drawn line that wobbles rather than a
// picture that jumps. Only the middle pixel of a straight stroke moves, sideways to the
// stroke, towards the middle of the drawing and only into free space, so strokes stay
// connected and gaps stay open.
// The seed makes the result repeatable.
Drawing boil(const Drawing& source, std::uint32_t seed);
