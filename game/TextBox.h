#pragma once

#include "rules/TextLayout.h"

#include <cstdint>
#include <string_view>

class scTarvikRoom;

// The text box in the side panel: types the front phrase of the room's queue one
// character every third frame with a voice blip, waits for Z, moves on, and closes after
// the last phrase. Closing it is also where the game starts and restarts.
void runTextBox(scTarvikRoom& room);

// Draws text with the game's flickering font at (x, y) of the current view, laid out as
// layOutText does. "^" draws a random glyph.
void drawText(const scTarvikRoom& room, std::string_view text, std::int32_t x, std::int32_t y,
              bool noWrap);
