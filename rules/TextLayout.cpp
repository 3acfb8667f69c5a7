/*
 * Maps characters to font frames, and measures text by letting layOutText() place it and noting
 * the lines and columns reached.
 */
#include "TextLayout.h"

// Frames follow the sheet's rows of 28: capitals from 0, small letters from 28, digits from 56.
// Punctuation counts on from 66 in string order, so '!' is 70. A character without a glyph gives
// -1.
std::int32_t fontFrame(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return 28 + (c - 'a');
    if (c >= '0' && c <= '9')
        return 56 + (c - '0');
    static constexpr std::string_view kPunctuation = ".,:;!?-+=~";
    if (const std::size_t at = kPunctuation.find(c); c != 0 && at != std::string_view::npos)
        return 66 + static_cast<std::int32_t>(at);
    switch (c) {
    case ')':
        return 26;
    case '(':
        return 27;
    case '"':
        return 76;
    case '\'':
        return 77;
    case '/':
        return 78;
    case '@':
        return 80;
    case '$':
        return 81;
    case '&':
        return 82;
    default:
        return -1;
    }
}

TextPlacement measureText(std::string_view text, bool noWrap) {
    TextPlacement result;
    layOutText(text, noWrap, [&](std::size_t, std::int32_t line, std::int32_t column) {
        result.lines = line + 1;
        // Lines can differ in length, so the widest one decides.
        if (column + 1 > result.columns)
            result.columns = column + 1;
    });
    return result;
}
