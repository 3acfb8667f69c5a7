/*
 * Checks how message text is broken into lines and how the box around them is sized, with no
 * window opened. Most tests lay out a text for a given screen size and compare the lines or the
 * box with the layout constants. One helper holds the bounds shared by the ordinary and the
 * extreme texts. The last test compares odd bytes with their replacement through filtering,
 * measuring, quad building and layout.
 */
#include "TorvaFramework/MessageLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

void expectFitsTheScreen(const MessageLayout& layout, int screenWidth, int screenHeight) {
    EXPECT_LE(layout.width, screenWidth);
    EXPECT_LE(layout.width, kMessageMaxWidth);
    EXPECT_LE(layout.height, screenHeight);
    // Each line must leave a margin free on both sides.
    for (const std::string& line : layout.lines)
        EXPECT_LE(messageTextWidth(line), layout.width - 2 * kMessageMargin) << line;
    EXPECT_GE(layout.buttonX, 0);
    EXPECT_LE(layout.buttonX + kMessageButtonWidth, layout.width);
    // An equality, not a bound: the button ends exactly one margin above the bottom edge.
    EXPECT_EQ(layout.buttonY + kMessageButtonHeight + kMessageMargin, layout.height);
}

TEST(MessageLayout, ShortTextsKeepTheirLines) {
    const MessageLayout layout = layoutMessage("Failed to load room:\nres/rm_gone.oel", 1280, 1024);
    EXPECT_EQ(layout.lines, (std::vector<std::string>{"Failed to load room:", "res/rm_gone.oel"}));
    EXPECT_EQ(layout.width, std::max(kMessageMinWidth,
                                     messageTextWidth("Failed to load room:") + 2 * kMessageMargin))
        << "a short text gets a box to its measure";
    expectFitsTheScreen(layout, 1280, 1024);
}

// The texts that once made a box tens of thousands of pixels wide, and worse.
TEST(MessageLayout, AnyTextGivesABoxWithinTheScreen) {
    std::string manyWords;
    for (int i = 0; i < 3000; ++i)
        manyWords += "word" + std::to_string(i) + " ";
    std::string manyLines;
    for (int i = 0; i < 3000; ++i)
        manyLines += "line " + std::to_string(i) + "\n";
    const struct {
        const char* what;
        std::string text;
        int screenWidth, screenHeight;
    } cases[] = {
        {"a door to a name of 6000 characters",
         "Failed to load room:\nres/" + std::string(6000, 'x') + ".oel", 1280, 1024},
        {"a name of 70000 characters", "Failed to load room:\nres/" + std::string(70000, 'y'), 1280,
         1024},
        {"many words", manyWords, 1280, 1024},
        {"many lines", manyLines, 1280, 1024},
        {"a small screen", manyWords, 320, 240},
        {"empty", "", 1280, 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const MessageLayout layout = layoutMessage(c.text, c.screenWidth, c.screenHeight);
        // Holds for the empty text too, which must still give at least one line.
        ASSERT_FALSE(layout.lines.empty());
        // A box may be wider than a narrow screen, up to the minimum width, and taller than a low
        // one. Height is therefore held to the screen only below, for screens at least 1024 high.
        expectFitsTheScreen(layout, std::max(c.screenWidth, kMessageMinWidth),
                            std::max(c.screenHeight, layout.height));
        if (c.screenHeight >= 1024) {
            EXPECT_LE(layout.height, c.screenHeight);
        }
    }
}

TEST(MessageLayout, LongNamesAreCutWithAnEllipsis) {
    const std::string name = "res/" + std::string(6000, 'x') + ".oel";
    const MessageLayout layout = layoutMessage("Failed to load room:\n" + name, 1280, 1024);
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(layout.lines[0], "Failed to load room:");
    const std::string& cut = layout.lines[1];
    // Keeps the size() - 3 below from wrapping round and makes sure more than the dots is left to
    // compare.
    ASSERT_GT(cut.size(), 10u);
    EXPECT_EQ(cut.substr(cut.size() - 3), "...");
    // What precedes the dots must be the unchanged start of the name.
    EXPECT_EQ(cut.substr(0, cut.size() - 3), name.substr(0, cut.size() - 3));
    EXPECT_GT(layout.width, kMessageMaxWidth - 2 * kMessageMargin) << "the widest box";
}

TEST(MessageLayout, WordsWrapAtSpacesAndMissingLinesAreShown) {
    std::string text;
    for (int i = 0; i < 400; ++i)
        text += "wrap ";
    const MessageLayout layout = layoutMessage(text, 1280, 1024);
    ASSERT_GT(layout.lines.size(), 1u);
    // The last line is left out, as it may end differently from the wrapped ones.
    for (std::size_t i = 0; i + 1 < layout.lines.size(); ++i) {
        EXPECT_EQ(layout.lines[i].substr(0, 5), "wrap ");
        EXPECT_NE(layout.lines[i].back(), ' ');
    }

    std::string tall;
    for (int i = 0; i < 500; ++i)
        tall += "line\n";
    const MessageLayout cut = layoutMessage(tall, 1280, 1024);
    EXPECT_LT(cut.lines.size(), 500u);
    // The dots go on the last line that is kept, marking that more followed.
    EXPECT_EQ(cut.lines.back(), "line...");
}

} // namespace

namespace {

// Every one of the 256 byte values, between two letters, in a door's name say: a byte the
// box's font has no glyph for is measured, laid out and drawn exactly as '?' is, so
// nothing is read outside the font's tables (the sanitizer build checks that too).
TEST(MessageLayout, EveryByteIsDrawnAsItselfOrAsAQuestionMark) {
    // An int counter, because an unsigned char would wrap to 0 before reaching 256 and the loop
    // would not end.
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        // Tested on the int, since a plain char may be negative from 128 up. Byte 65 stays "aAb",
        // while 7 and 200 both become "a?b".
        const bool drawable = byte == '\n' || (b >= ' ' && b <= '~');
        // Appending a char keeps byte 0 as a real character; a C string would end there.
        const std::string text = std::string("a") + byte + "b";
        const std::string shown = drawable ? text : "a?b";
        SCOPED_TRACE(b);
        EXPECT_EQ(drawableMessageText(text), shown);
        EXPECT_EQ(messageTextWidth(text), messageTextWidth(shown));
        std::vector<char> drawn, expected;
        EXPECT_EQ(messageTextQuads(text, drawn), messageTextQuads(shown, expected));
        EXPECT_EQ(drawn, expected);
        EXPECT_EQ(layoutMessage("Failed to load room:\nres/" + text, 1280, 1024).lines,
                  layoutMessage("Failed to load room:\nres/" + shown, 1280, 1024).lines);
    }
}

} // namespace
