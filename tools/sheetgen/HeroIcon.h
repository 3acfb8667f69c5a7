#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The game's icon: the hero as the sheet holds it (spr_tarvik, its first variant), in
// the palette's green on black, every pixel of the drawing a whole square of the icon.
// The sheet draws the hero at scale 2, so the drawing is 16 x 16 and the icon sizes are
// its whole multiples.
namespace HeroIcon {

constexpr int kDrawingSize = 16;
constexpr int kSizes[] = {16, 32, 48, 64, 128, 256};

// The icon of `size` pixels (a multiple of 16) as RGBA, from the sheet's RGBA pixels.
std::vector<std::uint8_t> draw(const std::vector<std::uint8_t>& sheet, int size);

// Writes DIR/<size>.png for every size; false with a message in `error` when it cannot.
bool writeAll(const std::vector<std::uint8_t>& sheet, const std::string& dir, std::string* error);

} // namespace HeroIcon
