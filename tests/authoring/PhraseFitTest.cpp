// The text check counts lines with the game's own wrap; these are the cases where an
// off-by-one in the wrap rule would let a phrase overflow the box unnoticed.

#include "authoring/PhraseFit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct WrapCase {
    const char* text;
    int lines;
};

TEST(PhraseFit, CountsLinesWithTheGameWrapRule) {
    const WrapCase cases[] = {
        {"", 0},
        {"A", 1},
        {"ABCDEFGHIJ", 1},  // exactly one full line
        {"ABCDEFGHIJK", 2}, // one letter too many breaks at column 10
        {"ABCDE FGHIJ", 2}, // the second word moves down whole
        {"ABCD EFGHI", 1},  // ten columns with the space
        {"PRESS Z TO START", 2},
        {"ABCDEFGHI J", 2},     // one-letter word after column 9 still moves
        {"ABCDEFGHIJ K", 2},    // the space after a full line opens the next one
        {"AB ABCDEFGHIJKL", 2}, // an over-long word is not moved, it breaks
        // The space after a full line starts the next line, and the word after it no
        // longer fits there, so each such space costs a line of its own.
        {"ABCDEFGHIJ ABCDEFGHIJ ABCDEFGHIJ", 5},
    };
    for (const WrapCase& c : cases)
        EXPECT_EQ(PhraseFit::lineCount(c.text), c.lines) << '"' << c.text << '"';
}

TEST(PhraseFit, TwelveLinesFitAndThirteenDoNot) {
    EXPECT_EQ(PhraseFit::problem(std::string(120, 'A')), "");
    EXPECT_NE(PhraseFit::problem(std::string(121, 'A')).find("13 lines"), std::string::npos);
    // Twelve words of nine letters each take a line apiece.
    std::string words;
    for (int i = 0; i < 12; ++i)
        words += (i ? " " : "") + std::string(9, 'B');
    EXPECT_EQ(PhraseFit::problem(words), "");
    EXPECT_NE(PhraseFit::problem(words + " C"), "");
}

struct WrapFaultCase {
    const char* text;
    const char* fault; // "" when the wrap breaks only between words
};

// Where the wrap reads wrong, as the game lays the text out: a wrapped line that starts
// with a space, and a word broken across lines.
TEST(PhraseFit, FindsWrapFaultsWithTheGameWrapRule) {
    const WrapFaultCase cases[] = {
        {"ABCDE FGHIJ", ""}, // the word moves down whole
        {"ABCD EFGHI", ""},  // ten columns, nothing follows
        {"ABCDEFGHIJ", ""},  // a full line at the very end
        {"ABCD EFGHI J", "wrapped line 2 begins with a space"},
        {"A B C D E F G H I J", ""}, // the space lands in column 9 each time
        {"NORTH: THE KING.", "wrapped line 2 begins with a space"},
        {"ABCDEFGHIJK", "the wrap cuts the word 'ABCDEFGHIJK'"},
        {"It seems unimpressed.", "the wrap cuts the word 'unimpressed.'"},
        // Ten letters fit a line; the full stop after them is left alone on the next.
        {"The road goes everywhere.", "the wrap cuts the word 'everywhere.'"},
        {"OK LANCE-A-LITTLE.", "the wrap cuts the word 'LANCE-A-LITTLE.'"},
        {"ABCDE  FGHIJ", ""}, // a double space before a word that fits
        {"", ""},
    };
    for (const WrapFaultCase& c : cases)
        EXPECT_EQ(PhraseFit::wrapFault(c.text), c.fault) << '"' << c.text << '"';
}

TEST(PhraseFit, AcceptsExactlyTheFontCharacters) {
    const std::string font = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 "
                             "().,:;!?-+=~\"'/@$&";
    for (char c : font)
        EXPECT_TRUE(PhraseFit::isFontCharacter(c)) << c;
    for (char c : std::string("#^*_<>[]{}%|\\`\t\n"))
        EXPECT_FALSE(PhraseFit::isFontCharacter(c)) << static_cast<int>(c);
    EXPECT_FALSE(PhraseFit::isFontCharacter('\xe9'));
    EXPECT_FALSE(PhraseFit::isFontCharacter('\0'));
    EXPECT_NE(PhraseFit::problem("caf\xc3\xa9"), "");
    EXPECT_NE(PhraseFit::problem(""), "");
}

} // namespace
