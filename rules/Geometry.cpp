#include "Geometry.h"

bool rectsOverlap(std::int32_t ax, std::int32_t ay, std::int32_t aw, std::int32_t ah,
                  std::int32_t bx, std::int32_t by, std::int32_t bw, std::int32_t bh) {
    // Wide enough that no position or size from a room file can overflow the sums.
    const std::int64_t left1 = ax, top1 = ay, left2 = bx, top2 = by;
    return left1 <= left2 + bw - 1 && left2 <= left1 + aw - 1 && top1 <= top2 + bh - 1 &&
           top2 <= top1 + ah - 1;
}
