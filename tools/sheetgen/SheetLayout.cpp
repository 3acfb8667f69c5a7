#include "SheetLayout.h"

#include <cstring>

namespace {

SheetEntry threeFrames(const std::string& name, int w, int h, SheetRect a, SheetRect b,
                       SheetRect c) {
    SheetEntry e;
    e.name = name;
    e.width = w;
    e.height = h;
    for (SheetRect r : {a, b, c}) {
        r.w = w;
        r.h = h;
        e.rects.push_back({r});
    }
    return e;
}

// The 32 x 32 grid below the fonts: 5 columns of three frames side by side, 12 rows.
// An empty name is a cell the game never draws from.
const char* const gridNames[12][5] = {
    {"spr_tarvik", "", "spr_bird", "spr_key", "spr_tile[37]"},
    {"spr_tile[2]", "spr_tile[4]", "spr_tile[30]", "spr_tile[33]", "spr_tile[38]"},
    {"spr_tile[7]", "spr_tile[9]", "spr_tile[26]", "spr_tile[31]", "spr_mouse"},
    {"spr_tile[13]", "spr_tile[15]", "spr_tile[1]", "spr_lock", "spr_tile[34]"},
    {"", "spr_ghost", "spr_tile[27]", "spr_tile[35]", "spr_tile[28]"},
    {"spr_tile[5]", "spr_tile[6]", "spr_tile[29]", "spr_olen", "spr_venuz"},
    {"spr_tile[8]", "spr_tile[3]", "", "", "spr_mermaid"},
    {"spr_tile[17]", "spr_tile[18]", "spr_tile[19]", "spr_robot", "spr_tarvik_boat"},
    {"spr_tile[20]", "spr_bat", "spr_tile[21]", "spr_tile[36]", "spr_boat"},
    {"spr_tile[22]", "spr_tile[23]", "spr_tile[24]", "spr_tile[25]", "spr_tile[16]"},
    {"spr_guy", "spr_tile[39]", "spr_tile[40]", "spr_king", "spr_crown"},
    {"spr_tile[41]", "spr_tile[42]", "spr_tile[43]", "", ""},
};

std::vector<SheetEntry> buildLayout() {
    std::vector<SheetEntry> all;

    SheetEntry font;
    font.name = "spr_font";
    font.frameCount = SheetLayout::fontGlyphs;
    font.width = 16;
    font.height = 16;
    for (int f = 0; f < SheetLayout::variantCount; ++f) {
        std::vector<SheetRect> frames;
        for (int i = 0; i < SheetLayout::fontGlyphs; ++i)
            frames.push_back({16 * (i % 28), 16 * (3 * f + i / 28), 16, 16});
        font.rects.push_back(frames);
    }
    all.push_back(font);

    all.push_back(threeFrames("spr_ending", 288, 176, {0, 528}, {288, 528}, {0, 704}));
    all.push_back(threeFrames("spr_backdrop", 320, 320, {704, 0}, {704, 320}, {704, 640}));
    all.push_back(threeFrames("spr_sidepanel", 160, 112, {544, 0}, {544, 112}, {544, 224}));

    for (int r = 0; r < 12; ++r) {
        for (int c = 0; c < 5; ++c) {
            if (gridNames[r][c][0] == '\0')
                continue;
            const int x = 96 * c;
            const int y = 144 + 32 * r;
            all.push_back(threeFrames(gridNames[r][c], 32, 32, {x, y}, {x + 32, y}, {x + 64, y}));
        }
    }
    return all;
}

} // namespace

namespace SheetLayout {

const std::vector<SheetEntry>& entries() {
    static const std::vector<SheetEntry> all = buildLayout();
    return all;
}

const SheetEntry* find(const std::string& name) {
    for (const SheetEntry& e : entries())
        if (e.name == name)
            return &e;
    return nullptr;
}

int fontFrame(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return 28 + (c - 'a');
    if (c >= '0' && c <= '9')
        return 56 + (c - '0');
    if (c == ')')
        return 26;
    if (c == '(')
        return 27;
    if (c == '\0')
        return -1;
    static const char punctuation[] = ".,:;!?-+=~\"'/";
    if (const char* p = std::strchr(punctuation, c))
        return 66 + static_cast<int>(p - punctuation);
    static const char signs[] = "@$&";
    if (const char* p = std::strchr(signs, c))
        return 80 + static_cast<int>(p - signs);
    return -1;
}

bool isNoiseFrame(int frame) {
    return frame == 54 || frame == 55 || frame == 79 || frame == 83;
}

} // namespace SheetLayout
