#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// How the game lays out text: one 16 x 16 glyph per character, and with wrapping on,
// lines of kTextBoxColumns columns where a word that no longer fits moves whole to the
// next line (a word longer than a line is cut). Characters without a glyph (the space
// among them) take their column.

constexpr std::int32_t kTextBoxColumns = 10;
// Screen pixels per glyph side, in the text box.
constexpr std::int32_t kGlyphSize = 16;
constexpr std::int32_t kTextBoxLines = 12;
constexpr std::int32_t kFontGlyphs = 84;

// The font frame of a character: 0..83, or -1 when it has no glyph. "^" is not listed:
// the game draws it as a random frame.
std::int32_t fontFrame(char c);

// Calls place(k, line, column) for each character position of the text.
template <typename Place> void layOutText(std::string_view text, bool noWrap, Place place) {
    std::int32_t column = 0;
    std::int32_t line = 0;
    bool afterSpace = false;
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (!noWrap) {
            bool newLine = column == kTextBoxColumns;
            if (afterSpace) {
                const std::size_t end = text.find(' ', k);
                const std::int32_t word = static_cast<std::int32_t>(
                    (end == std::string_view::npos ? text.size() : end) - k);
                if (column + word > kTextBoxColumns && word <= kTextBoxColumns)
                    newLine = true;
            }
            if (newLine) {
                ++line;
                column = 0;
            }
        }
        place(k, line, column);
        ++column;
        afterSpace = text[k] == ' ';
    }
}

// How many lines and columns `text` takes as laid out (for checking that a phrase fits
// the box).
struct TextPlacement {
    std::int32_t lines = 0;   // lines used (0 for an empty text)
    std::int32_t columns = 0; // widest line
};
TextPlacement measureText(std::string_view text, bool noWrap);
