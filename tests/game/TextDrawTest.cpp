// drawText by its pixels: every glyph is a solid block in the colour of its font
// variant, so the picture shows which cells hold a glyph and which variant drew it.
#include "GlWindow.h"

#include "TorvaFramework/render/GL.h"
#include "TorvaFramework/render/RenderBuffer.h"
#include "TorvaFramework/render/Renderer.h"
#include "TorvaFramework/render/ShaderProgram.h"
#include "TorvaFramework/render/Sprite.h"
#include "TorvaFramework/render/Texture.h"
#include "game/Assets.h"
#include "game/TextBox.h"
#include "game/scTarvikRoom.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t kVariantColour[3] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
constexpr char kVariantMark[3] = {'R', 'G', 'B'};

class TextDraw : public ::testing::Test {
  protected:
    TextDraw() : room(getProgram(), "test_text", "") {
        ensureMegashader();
        const std::vector<std::uint32_t> white(16 * 16, 0xFFFFFFFFu);
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 16, 16, 0, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
        // The default minifying filter needs mipmaps, which this texture does not have. Nearest
        // sampling also keeps colours exact for the comparison in cells().
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        block.textureName = name;
        block.uvWidth = block.uvHeight = 16;
        for (int f = 0; f < 3; ++f) {
            fonts[f] = std::make_unique<Sprite>(theRenderer);
            fonts[f]->texture = &block;
            fonts[f]->width = fonts[f]->height = 16;
            fonts[f]->geometryDirty = true;
            // The frames must exist before their rectangles are set. All get the whole block, so
            // whichever glyph is drawn fills its cell.
            fonts[f]->setFrameCount(84);
            for (int i = 0; i < 84; ++i)
                fonts[f]->setFrameRect(i, 0, 0, 16, 16);
            fonts[f]->setColor(kVariantColour[f]);
            // A borrowed pointer: the fixture keeps ownership in fonts.
            spr_font[f] = fonts[f].get();
        }
    }
    ~TextDraw() override {
        // Runs before the members are destroyed, so the global never points at a dead sprite.
        for (Sprite*& f : spr_font)
            f = nullptr;
    }

    // Draws the text at (x, y) of a cleared columns x lines view and answers, per line,
    // the mark of the variant that drew each cell ('.' for none), trailing blanks cut.
    std::vector<std::string> cells(std::string_view text, bool noWrap, int x = 0, int y = 0,
                                   int columns = 20, int lines = 4) {
        // The view grows by the offset so that all the cells still fit: 20 columns from x = 48
        // need 368 pixels.
        const int w = 16 * columns + x;
        const int h = 16 * lines + y;
        theRenderer->bindTarget(&target);
        theRenderer->setView(0, 0, w, h, w, h);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(megashader->programName);
        glBindTexture(GL_TEXTURE_2D, block.textureName);
        drawText(room, text, x, y, noWrap);
        std::vector<std::string> out;
        for (int line = 0; line < lines; ++line) {
            std::string row;
            for (int column = 0; column < columns; ++column) {
                const int px = x + 16 * column;
                const int py = y + 16 * line;
                // The whole cell must be one colour: a glyph covers all of it.
                const Rgba a = readPixel(px, target.height - 1 - py);
                // Opposite corners are compared, so a lone glyph even one pixel out of place
                // leaves them different. Rows are flipped because GL counts them from the bottom.
                const Rgba b = readPixel(px + 15, target.height - 1 - (py + 15));
                EXPECT_EQ(a, b) << "cell " << column << ", " << line;
                // Stays for a colour that is neither background nor a pure variant, so a blended
                // or wrongly tinted glyph fails the comparison.
                char mark = '?';
                if (a == Rgba{0, 0, 0, 255})
                    mark = '.';
                for (int f = 0; f < 3; ++f) {
                    const std::uint32_t c = kVariantColour[f];
                    // The colour is packed as alpha, red, green, blue from the top byte down:
                    // 0xFFFF0000 gives red 255, green 0, blue 0.
                    if (a == Rgba{static_cast<std::uint8_t>(c >> 16),
                                  static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c),
                                  255})
                        mark = kVariantMark[f];
                }
                row += mark;
            }
            while (!row.empty() && row.back() == '.')
                row.pop_back();
            out.push_back(row);
        }
        // Only empty lines at the end go; one between two texts would stay. A text of nothing but
        // spaces therefore gives no rows.
        while (!out.empty() && out.back().empty())
            out.pop_back();
        theRenderer->bindTarget(nullptr);
        return out;
    }

    // Declared first, so that its GL context exists before the other members and outlives them.
    GlWindow window;
    Texture block;
    std::unique_ptr<Sprite> fonts[3];
    RenderBuffer target;
    scTarvikRoom room;
};

struct WrapCase {
    const char* text;
    bool noWrap;
    std::vector<std::string> rows; // 'R': a glyph of variant 0
};

TEST_F(TextDraw, GlyphsLandInTheirWrappedCells) {
    // Wrapped lines hold ten cells. A word that fits a line moves down whole, like the eight
    // letters after "AB"; one of twelve fits nowhere, so it starts where it is and splits 7 and 5.
    // A space that no longer fits opens the next line, as before START. '#' has no glyph but still
    // takes up a cell.
    const WrapCase cases[] = {
        {"PRESS Z TO START", false, {"RRRRR.R.RR", ".RRRRR"}},
        {"HELLO THERE", false, {"RRRRR", "RRRRR"}},
        {"ABCDEFGHIJKL", false, {"RRRRRRRRRR", "RR"}},
        {"AB ABCDEFGHIJKL", false, {"RR.RRRRRRR", "RRRRR"}},
        {"AB ABCDEFGH", false, {"RR", "RRRRRRRR"}},
        {"a#b c^", false, {"R.R.RR"}},
        {"CONTROLS:", true, {"RRRRRRRRR"}},
        {" OLEN BRANVOLD  ", true, {".RRRR.RRRRRRRR"}},
        {"PRESS Z TO START", true, {"RRRRR.R.RR.RRRRR"}},
        {"", false, {}},
        {"    ", false, {}},
    };
    for (const WrapCase& c : cases)
        EXPECT_EQ(cells(c.text, c.noWrap), c.rows) << '"' << c.text << "\" noWrap " << c.noWrap;
}

TEST_F(TextDraw, TextStartsAtItsPosition) {
    EXPECT_EQ(cells("AB CD", true, 48, 32), (std::vector<std::string>{"RR.RR"}));
    // Both the width of ten and the start of the second line count from the text's own x, not from
    // the view's edge.
    EXPECT_EQ(cells("ABCDEFGHIJKL", false, 32, 16), (std::vector<std::string>{"RRRRRRRRRR", "RR"}));
}

TEST_F(TextDraw, EachPositionTakesTheVariantOfItsIndex) {
    for (int k = 0; k < 256; ++k)
        room.frameVariant[k] = k % 3;
    // The space draws nothing but uses up index 3, so D at index 4 is green, not red.
    EXPECT_EQ(cells("ABC DEF", true), (std::vector<std::string>{"RGB.GBR"}));
}

// The variation table has 256 entries; later positions start over from its beginning.
TEST_F(TextDraw, TextsLongerThanTheTableReuseItFromTheStart) {
    // 256 is not a multiple of 3, which makes the restart visible: position 256 is red again,
    // right after red 255, where an unbroken pattern would give green.
    for (int k = 0; k < 256; ++k)
        room.frameVariant[k] = k % 3;
    const std::string text(300, 'A');
    // With no spaces to break at, the 300 letters fill exactly 30 lines of ten, so line and column
    // give the position directly.
    const std::vector<std::string> rows = cells(text, false, 0, 0, 10, 30);
    ASSERT_EQ(rows.size(), 30u);
    for (int line = 0; line < 30; ++line) {
        ASSERT_EQ(rows[line].size(), 10u) << line;
        for (int column = 0; column < 10; ++column) {
            const int k = 10 * line + column;
            EXPECT_EQ(rows[line][column], kVariantMark[(k % 256) % 3]) << "position " << k;
        }
    }
}

} // namespace
