/*
 * Computes the sheet's rectangles from a few constants and a grid of names, once, on first use.
 * The fonts fill the top, the name grid lies below them, and three large pictures have their
 * corners written out. Tile names built at the end match the names in the grid, which is how a
 * tile id finds its frames.
 */
#include "SheetLayout.h"

#include "TileTable.h"

namespace {

constexpr int kGlyphsPerRow = 28;

// The 32 x 32 grid: 12 rows from y 144, 5 columns of 96 pixels (three frames side by
// side). Empty cells hold nothing the game draws from.
constexpr int kGridRows = 12;
constexpr int kGridColumns = 5;
// Three fonts of 84 glyphs, 28 to a row, take nine rows of 16 pixels: 9 * 16 = 144.
constexpr int kGridTop = 144;

// Sprite names by grid cell; none for an empty cell.
const char* const kGrid[kGridRows][kGridColumns] = {
    {"spr_tarvik", nullptr, "spr_bird", "spr_key", "spr_tile[37]"},
    {"spr_tile[2]", "spr_tile[4]", "spr_tile[30]", "spr_tile[33]", "spr_tile[38]"},
    {"spr_tile[7]", "spr_tile[9]", "spr_tile[26]", "spr_tile[31]", "spr_mouse"},
    {"spr_tile[13]", "spr_tile[15]", "spr_tile[1]", "spr_lock", "spr_tile[34]"},
    {nullptr, "spr_ghost", "spr_tile[27]", "spr_tile[35]", "spr_tile[28]"},
    {"spr_tile[5]", "spr_tile[6]", "spr_tile[29]", "spr_olen", "spr_venuz"},
    {"spr_tile[8]", "spr_tile[3]", nullptr, nullptr, "spr_mermaid"},
    {"spr_tile[17]", "spr_tile[18]", "spr_tile[19]", "spr_robot", "spr_tarvik_boat"},
    {"spr_tile[20]", "spr_bat", "spr_tile[21]", "spr_tile[36]", "spr_boat"},
    {"spr_tile[22]", "spr_tile[23]", "spr_tile[24]", "spr_tile[25]", "spr_tile[16]"},
    {"spr_guy", "spr_tile[39]", "spr_tile[40]", "spr_king", "spr_crown"},
    {"spr_tile[41]", "spr_tile[42]", "spr_tile[43]", nullptr, nullptr},
};

// The frames share one size and differ only in their corners, frame k lying at (x[k], y[k]).
SheetSprite threeFrames(const char* name, int w, int h, const int (&x)[3], const int (&y)[3]) {
    SheetSprite s{name, w, h, {}};
    for (int k = 0; k < 3; ++k)
        s.frames.push_back({x[k], y[k], w, h});
    return s;
}

std::vector<SheetSprite> buildLayout() {
    std::vector<SheetSprite> all;
    const char* const fontNames[3] = {"spr_font[0]", "spr_font[1]", "spr_font[2]"};
    for (int f = 0; f < 3; ++f) {
        SheetSprite font{fontNames[f], 16, 16, {}};
        // Each font owns three glyph rows. Glyph 30 of font 1 is at x 16 * (30 % 28) = 32, y 16 *
        // (3 + 1) = 64.
        for (int i = 0; i < kFontGlyphs; ++i)
            font.frames.push_back(
                {16 * (i % kGlyphsPerRow), 16 * (3 * f + i / kGlyphsPerRow), 16, 16});
        all.push_back(font);
    }
    all.push_back(threeFrames("spr_ending", 288, 176, {0, 288, 0}, {528, 528, 704}));
    all.push_back(threeFrames("spr_backdrop", 320, 320, {704, 704, 704}, {0, 320, 640}));
    all.push_back(threeFrames("spr_sidepanel", 160, 112, {544, 544, 544}, {0, 112, 224}));
    for (int r = 0; r < kGridRows; ++r) {
        for (int c = 0; c < kGridColumns; ++c) {
            const char* name = kGrid[r][c];
            if (!name)
                continue;
            // A cell is three 32-pixel frames wide: "spr_key" in row 0, column 3 has its frames at
            // x 288, 320 and 352, y 144.
            const int x = 96 * c;
            const int y = kGridTop + 32 * r;
            all.push_back(threeFrames(name, 32, 32, {x, x + 32, x + 64}, {y, y, y}));
        }
    }
    return all;
}

} // namespace

const std::vector<SheetSprite>& sheetSprites() {
    static const std::vector<SheetSprite> all = buildLayout();
    return all;
}

// The gate's id, 32, has no "spr_tile[32]" in the grid, so it must be turned into the lock's name
// here.
std::string tileSpriteName(int tileId) {
    if (tileId == kGateTile)
        return kLockSprite;
    return "spr_tile[" + std::to_string(tileId) + "]";
}
