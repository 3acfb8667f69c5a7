// Overlaps and passability: the arithmetic every move and door depends on.
#include "rules/Geometry.h"
#include "rules/TileTable.h"

#include <gtest/gtest.h>

namespace {

struct Rect {
    std::int32_t x, y, w, h;
};
struct OverlapCase {
    const char* what;
    Rect a, b;
    bool expected;
};

TEST(RectsOverlap, EdgesAreInclusive) {
    const OverlapCase cases[] = {
        {"touching side by side", {0, 0, 32, 32}, {32, 0, 32, 32}, false},
        {"touching one above the other", {0, 0, 32, 32}, {0, 32, 32, 32}, false},
        {"corner pixel", {0, 0, 32, 32}, {31, 31, 1, 1}, true},
        {"same square", {64, 64, 32, 32}, {64, 64, 32, 32}, true},
        {"one pixel apart", {0, 0, 32, 32}, {33, 0, 32, 32}, false},
        {"contained", {0, 0, 96, 96}, {32, 32, 1, 1}, true},
        {"negative coordinates", {-32, -32, 32, 32}, {-1, -1, 1, 1}, true},
        // A zero-wide rectangle covers nothing of its own: it overlaps only what covers
        // both x - 1 and x, so on the grid it meets no player square.
        {"zero width on a cell edge", {64, 0, 0, 32}, {64, 0, 32, 32}, false},
        {"zero width on a cell edge, left cell", {64, 0, 0, 32}, {32, 0, 32, 32}, false},
        {"zero width inside a wider rectangle", {64, 0, 0, 32}, {32, 0, 64, 32}, true},
    };
    for (const OverlapCase& c : cases) {
        EXPECT_EQ(rectsOverlap(c.a.x, c.a.y, c.a.w, c.a.h, c.b.x, c.b.y, c.b.w, c.b.h), c.expected)
            << c.what;
        EXPECT_EQ(rectsOverlap(c.b.x, c.b.y, c.b.w, c.b.h, c.a.x, c.a.y, c.a.w, c.a.h), c.expected)
            << c.what << " (swapped)";
    }
}

// Room files can put anything in a position; the test must not overflow.
TEST(RectsOverlap, ExtremeCoordinatesDoNotWrapAround) {
    const std::int32_t big = 2147483647;
    EXPECT_FALSE(rectsOverlap(big, 0, 32, 32, 0, 0, 32, 32));
    EXPECT_FALSE(rectsOverlap(0, 0, 32, 32, -big - 1, 0, 32, 32));
    EXPECT_TRUE(rectsOverlap(big - 40, 0, 32, 32, big - 40, 0, 32, 32));
}

struct WalkCase {
    std::int32_t tile;
    bool boat, key;
    bool expected;
};

TEST(IsWalkable, FloorAlwaysWaterWithBoatGateWithKeyNothingElse) {
    const WalkCase cases[] = {
        {0, false, false, true},  {31, false, false, true},  {37, false, false, true},
        {38, false, false, true}, {27, false, false, false}, {27, true, false, true},
        {27, false, true, false}, {32, false, false, false}, {32, false, true, true},
        {32, true, false, false}, {1, true, true, false},    {10, true, true, false},
        {26, true, true, false},  {33, true, true, false},   {43, true, true, false},
        {-1, true, true, false},  {44, true, true, false},   {11, true, true, false},
    };
    for (const WalkCase& c : cases) {
        EXPECT_EQ(isWalkable(c.tile, c.boat, c.key), c.expected)
            << "tile " << c.tile << " boat " << c.boat << " key " << c.key;
    }
}

} // namespace
