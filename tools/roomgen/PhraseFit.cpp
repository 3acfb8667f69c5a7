#include "PhraseFit.h"

#include "game/TextBox.h"

namespace PhraseFit {

int lineCount(const std::string& phrase) {
    return measureText(phrase, false).lines;
}

// The space has no glyph but is drawn as a gap. "^" has no glyph either: the game draws
// it as random noise, which no phrase means to say.
bool isFontCharacter(char c) {
    return c == ' ' || fontFrame(c) >= 0;
}

std::string problem(const std::string& phrase) {
    if (phrase.empty())
        return "empty phrase";
    for (char c : phrase) {
        if (!isFontCharacter(c)) {
            const unsigned code = static_cast<unsigned char>(c);
            if (code >= 32 && code < 127)
                return std::string("character '") + c + "' is not in the font";
            return "character code " + std::to_string(code) + " is not in the font";
        }
    }
    const int lines = lineCount(phrase);
    if (lines > kTextBoxLines)
        return "phrase needs " + std::to_string(lines) + " lines, the text box has " +
               std::to_string(kTextBoxLines);
    return {};
}

} // namespace PhraseFit
