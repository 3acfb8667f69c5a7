/*
 * Cuts the hero's picture out of the sheet, enlarges it to a square icon by repeating pixels, and
 * writes one PNG per size, stopping at the first that fails.
 */
#include "HeroIcon.h"

#include "SheetLayout.h"

#include <stb_image_write.h>

namespace HeroIcon {

std::vector<std::uint8_t> draw(const std::vector<std::uint8_t>& sheet, int size) {
    const SheetRect hero = SheetLayout::find("spr_tarvik")->rects[0][0];
    const int step = hero.w / kDrawingSize; // sheet pixels per drawing pixel
    // Whole-number division: size must be at least kDrawingSize, or scale is 0 and the loop below
    // divides by it.
    const int scale = size / kDrawingSize;  // icon pixels per drawing pixel
    std::vector<std::uint8_t> icon(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Evaluated left to right: with scale 4 and step 8, icon columns 4 to 7 all read sheet
            // column hero.x + 8.
            const int sx = hero.x + x / scale * step;
            const int sy = hero.y + y / scale * step;
            const std::uint8_t* s =
                &sheet[(static_cast<std::size_t>(sy) * SheetLayout::sheetSize + sx) * 4];
            std::uint8_t* d = &icon[(static_cast<std::size_t>(y) * size + x) * 4];
            // The sheet's grey level tinted green, laid over black.
            d[0] = 0;
            // Grey 200 at alpha 128 gives 200 * 128 / 255 = 100.
            d[1] = static_cast<std::uint8_t>(s[1] * s[3] / 255);
            d[2] = 0;
            d[3] = 255;
        }
    }
    return icon;
}

bool writeAll(const std::vector<std::uint8_t>& sheet, const std::string& dir, std::string* error) {
    for (int size : kSizes) {
        const std::string path = dir + "/" + std::to_string(size) + ".png";
        const std::vector<std::uint8_t> icon = draw(sheet, size);
        if (!stbi_write_png(path.c_str(), size, size, 4, icon.data(), size * 4)) {
            *error = "cannot write " + path;
            return false;
        }
    }
    return true;
}

} // namespace HeroIcon
