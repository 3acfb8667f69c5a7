#include "SheetLayout.h"

#include "rules/TextLayout.h"

#include <cstring>

namespace {

// The game keeps one sprite per font variant and three frames per picture; the
// generator sees one drawing per picture whose variants are those sprites or frames.
std::vector<SheetEntry> buildLayout() {
    std::vector<SheetEntry> all;
    SheetEntry font;
    font.name = "spr_font";
    font.frameCount = SheetLayout::fontGlyphs;
    font.width = 16;
    font.height = 16;
    for (const SheetSprite& sprite : sheetSprites()) {
        if (std::strncmp(sprite.name, "spr_font[", 9) == 0) {
            font.rects.push_back(sprite.frames);
            if (font.rects.size() == SheetLayout::variantCount)
                all.push_back(font);
            continue;
        }
        SheetEntry e;
        e.name = sprite.name;
        e.width = sprite.width;
        e.height = sprite.height;
        for (const SheetRect& frame : sprite.frames)
            e.rects.push_back({frame});
        all.push_back(e);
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
    return ::fontFrame(c);
}

bool isNoiseFrame(int frame) {
    return frame == 54 || frame == 55 || frame == 79 || frame == 83;
}

} // namespace SheetLayout
