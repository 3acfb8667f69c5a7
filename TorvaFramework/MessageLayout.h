#pragma once

#include <string>
#include <vector>

// Where the message box puts its text, worked out without a window so that the rules
// can be checked on their own. Sizes are window pixels.
struct MessageLayout {
    std::vector<std::string> lines; // what is drawn, one entry per line
    int width = 0;                  // the whole box
    int height = 0;
    int buttonX = 0; // the OK button's top-left corner
    int buttonY = 0;
};

constexpr int kMessageScale = 2; // the box's font is drawn twice its size
constexpr int kMessageMargin = 16;
constexpr int kMessageButtonWidth = 80;
constexpr int kMessageButtonHeight = 28;
constexpr int kMessageMinWidth = 240;
// No box is wider than this even on a wide screen: long lines are wrapped instead.
constexpr int kMessageMaxWidth = 800;

// The box for `text` on a screen of the given size. The text keeps its own line breaks
// and is wrapped at spaces to the box's width; a word wider than a whole line (a long
// file name) is cut short with "...", and lines beyond what the screen can hold are left
// out, the last one shown ending in "...". The box never grows beyond the screen, or
// beyond kMessageMaxWidth, so a text of any length gives a box of sensible size.
MessageLayout layoutMessage(const std::string& text, int screenWidth, int screenHeight);

// The box's font draws the printable ASCII characters only, and reads its tables out of
// bounds for any other byte (UTF-8, control characters, DEL): `text` with each such byte
// shown as '?' (line breaks stay). Everything below measures and draws through it.
std::string drawableMessageText(const std::string& text);

// The width in window pixels of one line in the box's font.
int messageTextWidth(const std::string& line);
// The font's quads for `text` at the origin, unscaled, in `vertices` (16-byte vertices:
// x, y, z, packed colour); the number of quads.
int messageTextQuads(const std::string& text, std::vector<char>& vertices);
// The height in window pixels of one line.
int messageLineHeight();
