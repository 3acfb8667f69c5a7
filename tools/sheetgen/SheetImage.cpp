/*
 * Assembles parsed sprite blocks into one square RGBA sheet. place() resolves the layout entry and
 * frame range, lets checkShape() validate the rows and measure the cell width, then cuts out each
 * cell, boils it where asked and hands every copy to paint(). paint() records which block claimed
 * each pixel, and undrawn() later reads those claims. Errors travel back as text. A block that
 * fails midway leaves its earlier pieces in the sheet, so a caller should give up on the sheet
 * after an error.
 */
#include "SheetImage.h"

#include "Boil.h"

#include "rules/Palette.h"

#include <algorithm>
#include <stb_image_write.h>

namespace {

constexpr int size = SheetLayout::sheetSize;

// 32-bit FNV-1a, with unsigned wraparound. Unlike std::hash, its result does not depend on the
// standard library, so the boil seeds stay the same from one build to the next.
std::uint32_t hashText(const std::string& s, std::uint32_t h = 2166136261u) {
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// Every single space separates, so a doubled space yields an empty part, which checkShape()
// rejects in a block's first row.
std::vector<std::string> splitFrames(const std::string& row) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t space = row.find(' ', start);
        parts.push_back(
            row.substr(start, space == std::string::npos ? std::string::npos : space - start));
        if (space == std::string::npos)
            return parts;
        start = space + 1;
    }
}

// Frame `column` of the rows, as a drawing; the rows are known to be well formed here.
Drawing readDrawing(const SpriteBlock& block, int column, int cellW) {
    Drawing d;
    d.w = cellW;
    d.h = static_cast<int>(block.rows.size());
    // The + 1 steps over the space between cells: with cells 16 wide, column 2 starts at character
    // 34.
    for (const std::string& row : block.rows)
        for (int x = 0; x < cellW; ++x)
            d.alpha.push_back(static_cast<std::uint8_t>(
                pixelAlpha(row[static_cast<std::size_t>(column * (cellW + 1) + x)])));
    return d;
}

// The boil of a drawing depends on what it is and where it sits, not on the line it is
// written on, so tidying a source file does not change the picture.
std::uint32_t boilSeed(const SpriteBlock& block, int frame, int variant, int copyX, int copyY) {
    // Everything is computed unsigned because these products overflow, and signed overflow would
    // be undefined. The frame passed in is the drawing's own number, not the position within the
    // block, so splitting a frame range over two blocks keeps the same boil.
    const auto u = [](int n) { return static_cast<std::uint32_t>(n); };
    return hashText(block.name) ^ (u(block.atX) * 2654435761u + u(block.atY) * 40503u) ^
           (u(frame) * 7919u + u(variant) * 104729u + (u(copyY) * 977u + u(copyX)) * 15485863u);
}

} // namespace

SheetImage::SheetImage()
    : rgba(static_cast<std::size_t>(size) * size * 4, 0),
      owner(static_cast<std::size_t>(size) * size, 0) {}

// Returns the first problem found, or an empty string. cellW is only meaningful in the latter
// case. The frame range must already be resolved, since a -1 to -1 range would count as one frame.
std::string SheetImage::checkShape(const SpriteBlock& block, const SheetEntry& entry,
                                   int& cellW) const {
    const std::string head = block.where(block.line);
    if (block.rows.empty())
        return head + block.name + " has no pixel rows";
    const int frames = block.lastFrame - block.firstFrame + 1;
    // Frames 2-4 need three cells with boil, and nine without it, because each variant is then
    // drawn by hand.
    const int expected = block.boil ? frames : frames * SheetLayout::variantCount;

    for (std::size_t r = 0; r < block.rows.size(); ++r) {
        const std::string& row = block.rows[r];
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (row[c] != ' ' && pixelAlpha(row[c]) < 0)
                return block.where(block.rowLines[r]) + "unknown character '" +
                       std::string(1, row[c]) + "' in column " + std::to_string(c + 1);
        }
    }
    const std::vector<std::string> first = splitFrames(block.rows[0]);
    if (static_cast<int>(first.size()) != expected)
        return block.where(block.rowLines[0]) + std::to_string(first.size()) +
               " frames side by side, " + block.name + " needs " + std::to_string(expected);
    cellW = static_cast<int>(first[0].size());
    // The first row sets the cell width for the whole block; the rows after it are compared by
    // total length.
    for (const std::string& part : first) {
        if (static_cast<int>(part.size()) != cellW || part.empty())
            return block.where(block.rowLines[0]) + "frames side by side differ in width";
    }
    for (std::size_t r = 1; r < block.rows.size(); ++r) {
        if (block.rows[r].size() != block.rows[0].size())
            return block.where(block.rowLines[r]) + "line is " +
                   std::to_string(block.rows[r].size()) +
                   " characters long, the block's first line " +
                   std::to_string(block.rows[0].size());
    }

    // From here sizes are in sheet pixels: 16 characters at scale 2 make a piece 32 wide.
    const int pieceW = cellW * block.scale;
    const int pieceH = static_cast<int>(block.rows.size()) * block.scale;
    // Without 'at' the piece must fill the layout rectangle exactly. With it, the piece may cover
    // just a part, leaving the rest to other blocks.
    if (!block.placed) {
        if (pieceW != entry.width)
            return head + "frames are " + std::to_string(pieceW) + " pixels wide, " + block.name +
                   " is " + std::to_string(entry.width);
        if (pieceH != entry.height)
            return head + std::to_string(block.rows.size()) + " rows at scale " +
                   std::to_string(block.scale) + ", " + block.name + " needs " +
                   std::to_string(entry.height / block.scale);
        if (block.repeatX != 1 || block.repeatY != 1)
            return head + "'repeat' needs an 'at' position";
    } else {
        // The right and bottom edges are exclusive, so touching the entry's size is allowed: at 4,
        // a piece 8 wide repeated 3 times reaches 28 and fits an entry 32 wide.
        const long right = block.atX + static_cast<long>(pieceW) * block.repeatX;
        const long bottom = block.atY + static_cast<long>(pieceH) * block.repeatY;
        if (block.atX < 0 || block.atY < 0 || right > entry.width || bottom > entry.height)
            return head + "placed outside " + block.name + " (" + std::to_string(entry.width) +
                   " x " + std::to_string(entry.height) + "): reaches " + std::to_string(right) +
                   ", " + std::to_string(bottom);
    }
    return "";
}

// px and py are sheet pixels relative to rect, while w, h and alpha describe the unscaled drawing.
// All pixels are tested before any is written, so a piece that overlaps another leaves both the
// pixels and the claims as they were.
std::string SheetImage::paint(const SpriteBlock& block, const SheetRect& rect, int px, int py,
                              const std::vector<std::uint8_t>& alpha, int w, int h) {
    const int s = block.scale;
    // The whole piece is claimed, transparent pixels too: a second block drawing into
    // the same area is a mistake even where the first one left holes.
    for (int y = 0; y < h * s; ++y) {
        for (int x = 0; x < w * s; ++x) {
            const std::size_t i =
                static_cast<std::size_t>(rect.y + py + y) * size + rect.x + px + x;
            if (owner[i] != 0)
                return block.where(block.line) + block.name + " overlaps the drawing from " +
                       owners[static_cast<std::size_t>(owner[i] - 1)];
        }
    }
    // Added once per painted piece, so one block may appear several times. Taking the id after the
    // push makes ids start at 1 and keeps 0 free for untouched pixels.
    owners.push_back(block.file + ":" + std::to_string(block.line));
    const int id = static_cast<int>(owners.size());
    for (int y = 0; y < h * s; ++y) {
        for (int x = 0; x < w * s; ++x) {
            const std::size_t i =
                static_cast<std::size_t>(rect.y + py + y) * size + rect.x + px + x;
            owner[i] = id;
            // Integer division enlarges the drawing: at scale 2, target columns 6 and 7 both read
            // source column 3.
            const std::uint8_t a = alpha[static_cast<std::size_t>((y / s) * w + x / s)];
            rgba[i * 4 + 0] = a ? 255 : 0;
            rgba[i * 4 + 1] = a ? 255 : 0;
            rgba[i * 4 + 2] = a ? 255 : 0;
            rgba[i * 4 + 3] = a;
        }
    }
    return "";
}

std::string SheetImage::place(const SpriteBlock& original) {
    const SheetEntry* entry = SheetLayout::find(original.name);
    if (!entry)
        return original.where(original.line) + "the sheet has no sprite '" + original.name + "'";
    // Works on a copy, so the caller's block keeps its -1 frame range.
    SpriteBlock block = original;
    if (block.firstFrame < 0) {
        block.firstFrame = 0;
        block.lastFrame = entry->frameCount - 1;
    }
    // Checking the last frame is enough, as parseHeader() has already refused negative or reversed
    // ranges.
    if (block.lastFrame >= entry->frameCount)
        return block.where(block.line) + block.name + " has frames 0-" +
               std::to_string(entry->frameCount - 1);

    int cellW = 0;
    std::string error = checkShape(block, *entry, cellW);
    if (!error.empty())
        return error;

    const int h = static_cast<int>(block.rows.size());
    const int frames = block.lastFrame - block.firstFrame + 1;
    for (int f = 0; f < frames; ++f) {
        for (int v = 0; v < SheetLayout::variantCount; ++v) {
            // With boil only variant 0 is drawn and the others derive from it; without,
            // each frame's three variants stand side by side.
            const int column = block.boil ? f : f * SheetLayout::variantCount + v;
            const Drawing d = readDrawing(block, column, cellW);
            // Cells count from the block's first frame, rectangles from the drawing's: in a block
            // for frames 2-4, cell 0 lands in frame 2.
            const SheetRect& rect = entry->rects[static_cast<std::size_t>(v)]
                                                [static_cast<std::size_t>(block.firstFrame + f)];
            for (int ry = 0; ry < block.repeatY; ++ry) {
                for (int rx = 0; rx < block.repeatX; ++rx) {
                    // Variant 0 stays exactly as drawn. Each repeat passes its own rx and ry into
                    // the seed, so the copies need not wobble alike.
                    const Drawing copy =
                        block.boil && v > 0
                            ? boil(d, boilSeed(block, block.firstFrame + f, v, rx, ry))
                            : d;
                    // The 'at' offset is already in sheet pixels, so only the repeat step is
                    // multiplied by the scale.
                    const int px = block.atX + rx * cellW * block.scale;
                    const int py = block.atY + ry * h * block.scale;
                    error = paint(block, rect, px, py, copy.alpha, cellW, h);
                    if (!error.empty())
                        return error;
                }
            }
        }
    }
    return "";
}

// One claimed pixel makes a rectangle count as drawn, even if that pixel is transparent. A drawing
// with several empty rectangles is still named once.
std::vector<std::string> SheetImage::undrawn() const {
    std::vector<std::string> names;
    for (const SheetEntry& e : SheetLayout::entries()) {
        bool missing = false;
        for (const auto& variant : e.rects)
            for (const SheetRect& r : variant) {
                bool any = false;
                for (int y = r.y; y < r.y + r.h && !any; ++y)
                    for (int x = r.x; x < r.x + r.w && !any; ++x)
                        any = owner[static_cast<std::size_t>(y) * size + x] != 0;
                missing = missing || !any;
            }
        if (missing)
            names.push_back(e.name);
    }
    return names;
}

bool SheetImage::writePng(const std::string& path) const {
    return stbi_write_png(path.c_str(), size, size, 4, rgba.data(), size * 4) != 0;
}

// First maps every sheet pixel to its drawing's tint, then renders the region. The zoom must be at
// least 1, as it divides the target coordinates.
bool SheetImage::writePreview(const std::string& path, SheetRect region, int zoom) const {
    const int w = region.w * zoom;
    const int h = region.h * zoom;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 3);
    std::vector<int> tint(static_cast<std::size_t>(size) * size, -1);
    int n = 0;
    for (const SheetEntry& e : SheetLayout::entries()) {
        for (const auto& variant : e.rects) {
            for (const SheetRect& r : variant) {
                for (int y = r.y; y < r.y + r.h; ++y)
                    for (int x = r.x; x < r.x + r.w; ++x)
                        tint[static_cast<std::size_t>(y) * size + x] = n % 4;
            }
        }
        // Counts drawings rather than rectangles, so all frames and variants of one drawing share
        // a tint and the next drawing gets another.
        ++n;
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int sx = region.x + x / zoom;
            const int sy = region.y + y / zoom;
            std::uint8_t* o = &out[(static_cast<std::size_t>(y) * w + x) * 3];
            o[0] = 16, o[1] = 16, o[2] = 24;
            // The region may reach beyond the sheet; that part keeps the background colour.
            if (sx < 0 || sy < 0 || sx >= size || sy >= size)
                continue;
            const std::size_t i = static_cast<std::size_t>(sy) * size + sx;
            const int t = tint[i];
            // A faint grid on the 16-pixel lattice that every rectangle of the layout
            // starts on, brighter where a rectangle begins.
            const bool gridLine = (x % (16 * zoom) == 0) || (y % (16 * zoom) == 0);
            if (t < 0 || gridLine) {
                const std::uint8_t g = t < 0 ? 28 : 40;
                if (gridLine)
                    o[0] = g, o[1] = g, o[2] = static_cast<std::uint8_t>(g + 8);
            }
            // Ink blends over the grid and background, so partly transparent pixels let the grid
            // show through.
            const int a = rgba[i * 4 + 3];
            if (a == 0)
                continue;
            // Red: ink outside every rectangle.
            const std::array<std::uint8_t, 3> c =
                t < 0 ? std::array<std::uint8_t, 3>{255, 0, 0} : paletteRgb(t);
            for (int k = 0; k < 3; ++k) {
                const int colour = c[k];
                o[k] = static_cast<std::uint8_t>((colour * a + o[k] * (255 - a)) / 255);
            }
        }
    }
    return stbi_write_png(path.c_str(), w, h, 3, out.data(), w * 3) != 0;
}
