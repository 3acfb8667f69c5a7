#pragma once

#include <cstdint>
#include <string_view>

class scTarvikRoom;

// The text box in the side panel: types the front phrase of the room's queue one
// character every third frame with a voice blip, waits for Z, moves on, and closes after
// the last phrase. Closing it is also where the game starts and restarts.
void runTextBox(scTarvikRoom& room);

// Draws text with the game's flickering font at (x, y) of the current view; with
// wrapping, lines break at 10 columns, moving a word that no longer fits to the next
// line. Characters without a glyph (the space among them) take their column.
void drawText(const scTarvikRoom& room, std::string_view text, std::int32_t x, std::int32_t y,
              bool noWrap);

// The font frame of a character: 0..83, or -1 when it has no glyph. "^" is not listed:
// it draws a random frame.
std::int32_t fontFrame(char c);

// How many lines and columns `text` takes as drawText lays it out (for checking that a
// phrase fits the box).
struct TextPlacement {
    std::int32_t lines = 0;   // lines used (0 for an empty text)
    std::int32_t columns = 0; // widest line
};
TextPlacement measureText(std::string_view text, bool noWrap);

constexpr std::int32_t kTextBoxColumns = 10;
constexpr std::int32_t kTextBoxLines = 12;
