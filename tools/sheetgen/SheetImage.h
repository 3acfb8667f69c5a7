#pragma once

#include "SheetLayout.h"
#include "SpriteSource.h"

#include <cstdint>
#include <string>
#include <vector>

// The sprite sheet being assembled: RGBA pixels plus, for every pixel, which source
// block drew it, so two blocks can never silently paint over each other.
class SheetImage {
  public:
    SheetImage();

    // Checks a block against the layout and draws it. Returns "file:line: message" when
    // the block does not fit, and an empty string when it was drawn.
    std::string place(const SpriteBlock& block);

    // Names every layout rectangle that no block has drawn into.
    std::vector<std::string> undrawn() const;

    bool writePng(const std::string& path) const;

    // A review image: the sheet (or a region of it) enlarged on a dark background, each
    // drawing tinted with one of the game's palette colours, over a faint grid.
    bool writePreview(const std::string& path, SheetRect region, int zoom) const;

    const std::vector<std::uint8_t>& pixels() const { return rgba; }

  private:
    std::string checkShape(const SpriteBlock& block, const SheetEntry& entry, int& cellW) const;
    std::string paint(const SpriteBlock& block, const SheetRect& rect, int px, int py,
                      const std::vector<std::uint8_t>& alpha, int w, int h);

    std::vector<std::uint8_t> rgba;
    std::vector<int> owner;          // index into owners + 1, 0 for untouched
    std::vector<std::string> owners; // "file:line" of each block drawn
};
