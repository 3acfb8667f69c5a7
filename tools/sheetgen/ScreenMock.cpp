/*
 * Composes a pretend game screen in memory and saves it as a PNG at twice the size.
 * writeScreenMock paints back to front, backdrop, side panel, patch cells, then text, so each
 * later picture blends over what is already on the canvas. Pictures are found by name in the sheet
 * layout; the sheet supplies only their alpha, while the colour comes from the palette.
 */
#include "ScreenMock.h"

#include "SheetLayout.h"

#include "rules/Palette.h"
#include "rules/TextLayout.h"

#include <stb_image_write.h>

namespace {

constexpr int screenW = 480;
constexpr int screenH = 320;

// Borrows the sheet: the pointer must be set before the first draw, and the vector must outlive
// the canvas.
struct Canvas {
    std::vector<std::uint8_t> rgb = std::vector<std::uint8_t>(screenW * screenH * 3, 0);
    const std::vector<std::uint8_t>* sheet = nullptr;

    void draw(const SheetRect& from, int x, int y, int tint) {
        const std::array<std::uint8_t, 3> c = paletteRgb(tint % 4);
        for (int dy = 0; dy < from.h; ++dy) {
            for (int dx = 0; dx < from.w; ++dx) {
                const int sx = x + dx, sy = y + dy;
                // Clipping is done per target pixel, so a picture may hang over any edge of the
                // screen.
                if (sx < 0 || sy < 0 || sx >= screenW || sy >= screenH)
                    continue;
                const std::size_t s =
                    (static_cast<std::size_t>(from.y + dy) * SheetLayout::sheetSize + from.x + dx) *
                    4;
                const int a = (*sheet)[s + 3];
                std::uint8_t* o = &rgb[(static_cast<std::size_t>(sy) * screenW + sx) * 3];
                // Plain alpha blend in integers, rounding down: colour 200 at alpha 48 over 100
                // gives (9600 + 20700) / 255 = 118.
                for (int k = 0; k < 3; ++k)
                    o[k] = static_cast<std::uint8_t>((c[k] * a + o[k] * (255 - a)) / 255);
            }
        }
    }

    // Picks one of the three variants by frame and uses glyph frame 0 of the entry. A name the
    // layout lacks draws nothing.
    void draw(const char* name, int frame, int x, int y, int tint) {
        if (const SheetEntry* e = SheetLayout::find(name))
            draw(e->rects[static_cast<std::size_t>(frame % 3)][0], x, y, tint);
    }
};

// A 9 x 9 patch of a made-up town by the sea: a letter per cell, '.' for bare ground.
const char* const patch[9] = {
    "rRRRl,,1T", "hwhdh,,1,", ",,,,,,f1,", "gg=gg,,,,", ",,,o,b,,*",
    ",k,,,,,,,", "pppp,,,,,", "~~~~~~~~~", "~~~~~~~~~",
};

const char* tileFor(char c) {
    switch (c) {
    case 'r':
        return "spr_tile[17]";
    case 'R':
        return "spr_tile[18]";
    case 'l':
        return "spr_tile[19]";
    case 'h':
        return "spr_tile[16]";
    case 'w':
        return "spr_tile[20]";
    case 'd':
        return "spr_tile[21]";
    case '1':
        return "spr_tile[1]";
    case 'T':
        return "spr_tile[2]";
    case 'f':
        return "spr_tile[37]";
    case ',':
        return "spr_tile[31]";
    case 'g':
        return "spr_tile[22]";
    case '=':
        return "spr_lock";
    case '*':
        return "spr_tile[23]";
    case 'p':
        return "spr_tile[38]";
    case '~':
        return "spr_tile[27]";
    case 'o':
        return "spr_olen";
    case 'b':
        return "spr_bird";
    case 'k':
        return "spr_tarvik";
    default:
        return nullptr;
    }
}

} // namespace

// frame must not be negative, since it ends up as an index after the % 3.
bool writeScreenMock(const std::string& path, const std::vector<std::uint8_t>& sheetRgba,
                     int frame) {
    Canvas canvas;
    canvas.sheet = &sheetRgba;
    canvas.draw("spr_backdrop", frame, 0, 0, 0);
    canvas.draw("spr_sidepanel", frame, 320, 0, 3);
    // As in the game, every cell of one kind shares its colour.
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            // draw() takes the tint modulo 4: ',' is 44, so 44 * 7 = 308 gives colour 0 at frame 0
            // and colour 1 at frame 1.
            if (const char* name = tileFor(patch[r][c]))
                canvas.draw(name, frame, 16 + 32 * c, 16 + 32 * r, patch[r][c] * 7 + frame);
        }
    }
    // Laid out by the text box's own rule: ten columns, a word that would not fit moves on.
    const std::string text = "Hello! Go east, past the well.";
    const SheetEntry* font = SheetLayout::find("spr_font");
    // The character's index shifts both variant and tint, so neighbouring letters differ: at frame
    // 0, k = 4 uses variant 1 and tint 0.
    layOutText(text, false, [&](std::size_t k, std::int32_t line, std::int32_t column) {
        const int glyph = SheetLayout::fontFrame(text[k]);
        if (glyph >= 0)
            canvas.draw(font->rects[(k + static_cast<std::size_t>(frame)) % 3]
                                   [static_cast<std::size_t>(glyph)],
                        320 + 16 * column, 128 + 16 * line, static_cast<int>(k));
    });

    // Doubled, as the window shows it.
    std::vector<std::uint8_t> big(static_cast<std::size_t>(screenW) * screenH * 12);
    // Halving the target coordinates repeats each pixel in a 2 x 2 block: columns 6 and 7 both
    // read column 3.
    for (int y = 0; y < screenH * 2; ++y)
        for (int x = 0; x < screenW * 2; ++x)
            for (int k = 0; k < 3; ++k)
                big[(static_cast<std::size_t>(y) * screenW * 2 + x) * 3 + k] =
                    canvas.rgb[(static_cast<std::size_t>(y / 2) * screenW + x / 2) * 3 + k];
    return stbi_write_png(path.c_str(), screenW * 2, screenH * 2, 3, big.data(), screenW * 6) != 0;
}
