#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A mock-up of the game's 480 x 320 screen drawn from a finished sheet: backdrop, side
// panel, a small made-up patch of world and a line of text, tinted like the game tints
// them. It shows whether the pictures read together, which a sheet alone does not.
bool writeScreenMock(const std::string& path, const std::vector<std::uint8_t>& sheetRgba,
                     int frame);
