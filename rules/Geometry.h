#pragma once

#include <cstdint>

// World pixels per room cell side.
constexpr std::int32_t kCellSize = 32;

// Overlap of two rectangles whose edges are inclusive (x .. x + w - 1).
bool rectsOverlap(std::int32_t ax, std::int32_t ay, std::int32_t aw, std::int32_t ah,
                  std::int32_t bx, std::int32_t by, std::int32_t bw, std::int32_t bh);
