#pragma once

#include <array>
#include <cstdint>

// The four colours everything flickers between, as 0xAARRGGBB: green, magenta, violet
// (red 128, green 0, blue 255) and teal (red 0, green 201, blue 191).
inline constexpr std::uint32_t kPalette[4] = {0xFF00FF00, 0xFFFF00FF, 0xFF8000FF, 0xFF00C9BF};

// Red, green and blue of palette colour i (0..3).
constexpr std::array<std::uint8_t, 3> paletteRgb(int i) {
    return {static_cast<std::uint8_t>(kPalette[i] >> 16),
            static_cast<std::uint8_t>(kPalette[i] >> 8), static_cast<std::uint8_t>(kPalette[i])};
}
