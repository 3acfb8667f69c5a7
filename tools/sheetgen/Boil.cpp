#include "Boil.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

struct Move {
    int x, y, dx, dy;
};

bool freeAround(const Drawing& d, int x, int y, int dx, int dy) {
    // The target, its two neighbours along the stroke and the pixel beyond it must be
    // empty, otherwise the bump would touch another line and close a gap.
    const int tx = x + dx;
    const int ty = y + dy;
    if (tx < 0 || ty < 0 || tx >= d.w || ty >= d.h)
        return false;
    return d.at(tx, ty) == 0 && d.at(tx + dy, ty + dx) == 0 && d.at(tx - dy, ty - dx) == 0 &&
           d.at(tx + dx, ty + dy) == 0;
}

struct Centre {
    double x = 0, y = 0;
};

Centre centreOf(const Drawing& d) {
    Centre c;
    double n = 0;
    for (int y = 0; y < d.h; ++y)
        for (int x = 0; x < d.w; ++x)
            if (d.at(x, y) != 0)
                c.x += x, c.y += y, n += 1;
    if (n > 0)
        c.x /= n, c.y /= n;
    return c;
}

// Pixels only ever move towards the middle of the drawing: a dent still reads as the
// same shape, while a bump outwards can grow an O the tail of a Q.
bool inwards(const Centre& c, int x, int y, int dx, int dy) {
    if (dx != 0)
        return std::abs(x + dx - c.x) < std::abs(x - c.x);
    return std::abs(y + dy - c.y) < std::abs(y - c.y);
}

std::vector<Move> candidates(const Drawing& d) {
    std::vector<Move> moves;
    const Centre c = centreOf(d);
    for (int y = 0; y < d.h; ++y) {
        for (int x = 0; x < d.w; ++x) {
            if (d.at(x, y) == 0)
                continue;
            const bool left = d.at(x - 1, y), right = d.at(x + 1, y);
            const bool up = d.at(x, y - 1), down = d.at(x, y + 1);
            if (left && right && !up && !down) {
                for (int dy : {-1, 1})
                    if (freeAround(d, x, y, 0, dy) && inwards(c, x, y, 0, dy))
                        moves.push_back({x, y, 0, dy});
            } else if (up && down && !left && !right) {
                for (int dx : {-1, 1})
                    if (freeAround(d, x, y, dx, 0) && inwards(c, x, y, dx, 0))
                        moves.push_back({x, y, dx, 0});
            }
        }
    }
    return moves;
}

} // namespace

Drawing boil(const Drawing& source, std::uint32_t seed) {
    Drawing d = source;
    const auto inked =
        std::count_if(d.alpha.begin(), d.alpha.end(), [](std::uint8_t a) { return a != 0; });
    const int wanted = std::clamp(static_cast<int>(inked / 40), 1, 12);
    std::mt19937 random(seed);
    for (int i = 0; i < wanted; ++i) {
        const std::vector<Move> moves = candidates(d);
        if (moves.empty())
            break;
        const Move m = moves[random() % moves.size()];
        const std::size_t from = static_cast<std::size_t>(m.y * d.w + m.x);
        const std::size_t to = static_cast<std::size_t>((m.y + m.dy) * d.w + m.x + m.dx);
        d.alpha[to] = d.alpha[from];
        d.alpha[from] = 0;
    }
    return d;
}
