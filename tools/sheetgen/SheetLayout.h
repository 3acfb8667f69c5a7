#pragma once

#include <string>
#include <vector>

#include "rules/SheetLayout.h"

// The game's sheet layout (rules/SheetLayout.h) as the generator draws it: the game cuts
// its sprites at exactly these rectangles, so the art always lands where it is read.

// One drawing of the sheet. Most drawings have a single frame shown in three boil
// variants (the sprite's frames 0, 1, 2). The font is one drawing of 84 glyph frames
// whose three variants are the three font sprites.
struct SheetEntry {
    std::string name; // e.g. "spr_tile[37]", "spr_font"
    int frameCount = 1;
    int width = 0;
    int height = 0;
    std::vector<std::vector<SheetRect>> rects; // [variant][frame]
};

namespace SheetLayout {

constexpr int sheetSize = kSheetSize;
constexpr int variantCount = 3;
constexpr int fontGlyphs = kFontGlyphs;

const std::vector<SheetEntry>& entries();

// nullptr when the layout has no drawing of that name.
const SheetEntry* find(const std::string& name);

// Glyph frame of a printable character in the font, -1 for characters without one
// (space and anything the font does not cover).
int fontFrame(char c);

// Frames only "^" reaches: they hold noise, not a character.
bool isNoiseFrame(int frame);

} // namespace SheetLayout
