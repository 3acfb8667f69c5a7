// Where the text drawer puts characters: the box wraps at ten columns and moves a word
// that no longer fits; titles are drawn without wrapping.
#include "rules/TextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The text as laid out, its lines joined by '|'; every character where layOutText put it.
std::string laidOut(const std::string& text, bool noWrap) {
    std::vector<std::string> lines;
    layOutText(text, noWrap, [&](std::size_t k, std::int32_t line, std::int32_t column) {
        if (lines.size() <= static_cast<std::size_t>(line))
            lines.resize(static_cast<std::size_t>(line) + 1);
        std::string& row = lines[static_cast<std::size_t>(line)];
        if (row.size() <= static_cast<std::size_t>(column))
            row.resize(static_cast<std::size_t>(column) + 1, '.');
        row[static_cast<std::size_t>(column)] = text[k];
    });
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i)
        joined += (i ? "|" : "") + lines[i];
    return joined;
}

struct PlaceCase {
    const char* text;
    bool noWrap;
    const char* expected;
};

TEST(LayOutText, PutsEachCharacterOnItsLineAndColumn) {
    const PlaceCase cases[] = {
        {"HELLO THERE", false, "HELLO |THERE"},           // the space ends line 0
        {"ABCDEFGHIJK", false, "ABCDEFGHIJ|K"},           // cut at column 10
        {"AB ABCDEFGH", false, "AB |ABCDEFGH"},           // a word of 8 is moved whole
        {"AB ABCDEFGHIJKL", false, "AB ABCDEFG|HIJKL"},   // a word of 12 is cut instead
        {"PRESS Z TO START", false, "PRESS Z TO| START"}, // a full line: the space starts the next
        {"A  B", false, "A  B"},
        {" TARVIK'S QUEST ", true, " TARVIK'S QUEST "},
        {"", false, ""},
        {"AB ABCDEFGHIJ", false, "AB |ABCDEFGHIJ"},                // a word of 10 still fits a line
        {"AB ABCDEFGHIJK", false, "AB ABCDEFG|HIJK"},              // a word of 11 never does
        {"ABCDEFG ABCDEFGHIJ X", false, "ABCDEFG |ABCDEFGHIJ| X"}, // and fills it
    };
    for (const PlaceCase& c : cases)
        EXPECT_EQ(laidOut(c.text, c.noWrap), c.expected) << '"' << c.text << '"';
}

struct LayoutCase {
    const char* text;
    bool noWrap;
    std::int32_t lines, columns;
};

TEST(MeasureText, WrapsAtTenColumnsMovingWholeWords) {
    const LayoutCase cases[] = {
        {"", false, 0, 0},
        {"PRESS Z TO START", false, 2, 10},
        {"HELLO THERE", false, 2, 6},      // the space stays on line 0
        {"ABCDEFGHIJ", false, 1, 10},      // exactly fills a line
        {"ABCDEFGHIJK", false, 2, 10},     // breaks inside a word at column 10
        {"AB ABCDEFGHIJKL", false, 2, 10}, // a word of 12 is not moved, it breaks
        {"A ABCDEFGHIJ B", false, 3, 10},  // a word of 10 is moved to a line of its own
        {"AB ABCDEFGH", false, 2, 8},      // a word of 8 after column 3 is moved
        {"AB ABCDEFG", false, 1, 10},      // a word of 7 still fits
        {"A B C D E F G H", false, 2, 10},
        {" TARVIK'S QUEST ", true, 1, 16},
        {"CONTROLS:", true, 1, 9},
        {"  ARROWS - MOVE ", true, 1, 16},
        {" TARVIK'S QUEST ", false, 2, 10},
    };
    for (const LayoutCase& c : cases) {
        const TextPlacement p = measureText(c.text, c.noWrap);
        EXPECT_EQ(p.lines, c.lines) << '"' << c.text << "\" noWrap " << c.noWrap;
        EXPECT_EQ(p.columns, c.columns) << '"' << c.text << "\" noWrap " << c.noWrap;
    }
}

TEST(MeasureText, ALongWordlessTextFillsLineAfterLine) {
    const std::string text(300, 'A');
    const TextPlacement p = measureText(text, false);
    EXPECT_EQ(p.lines, 30);
    EXPECT_EQ(p.columns, 10);
    EXPECT_EQ(measureText(text, true).lines, 1);
    EXPECT_EQ(measureText(text, true).columns, 300);
}

struct GlyphCase {
    char c;
    std::int32_t frame;
};

TEST(FontFrame, CharactersMapToTheirGlyphsAndOthersToNone) {
    const GlyphCase cases[] = {
        {'A', 0},   {'Z', 25}, {')', 26},    {'(', 27},    {'a', 28}, {'z', 53},  {'0', 56},
        {'9', 65},  {'.', 66}, {',', 67},    {':', 68},    {';', 69}, {'!', 70},  {'?', 71},
        {'-', 72},  {'+', 73}, {'=', 74},    {'~', 75},    {'"', 76}, {'\'', 77}, {'/', 78},
        {'@', 80},  {'$', 81}, {'&', 82},    {' ', -1},    {'#', -1}, {'^', -1},  {'\0', -1},
        {'\n', -1}, {'[', -1}, {'\x80', -1}, {'\xff', -1},
    };
    for (const GlyphCase& c : cases)
        EXPECT_EQ(fontFrame(c.c), c.frame) << "character code " << static_cast<int>(c.c);
}

TEST(FontFrame, FramesReachedOnlyByNoiseAreNeverChosen) {
    for (int c = -128; c < 128; ++c) {
        const std::int32_t frame = fontFrame(static_cast<char>(c));
        EXPECT_TRUE(frame == -1 || (frame >= 0 && frame < 84)) << c;
        EXPECT_NE(frame, 54);
        EXPECT_NE(frame, 55);
        EXPECT_NE(frame, 79);
        EXPECT_NE(frame, 83);
    }
}

} // namespace
