#include "PhraseFit.h"

#include "rules/TextLayout.h"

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

// The game decides where a line breaks only from where the spaces are, looking ahead at
// most to the next space, so a prefix that ends just before a space or at the end of the
// phrase is laid out exactly as in the whole phrase. Every question below is asked of
// such a prefix with the game's own measure.
std::string wrapFault(const std::string& phrase) {
    const auto linesUpTo = [&](std::size_t length) {
        return measureText(std::string_view(phrase).substr(0, length), false).lines;
    };
    for (std::size_t k = 1; k < phrase.size(); ++k) {
        if (phrase[k] == ' ' && linesUpTo(k + 1) > linesUpTo(k))
            return "wrapped line " + std::to_string(linesUpTo(k + 1)) + " begins with a space";
    }
    std::size_t start = 0;
    while (start < phrase.size()) {
        if (phrase[start] == ' ') {
            ++start;
            continue;
        }
        std::size_t end = phrase.find(' ', start);
        if (end == std::string::npos)
            end = phrase.size();
        const std::string word = phrase.substr(start, end - start);
        // A word the wrap moves down whole adds one line; one that needs more, or more
        // than a line on its own, is broken inside.
        if (measureText(word, false).lines > 1 || linesUpTo(end) - linesUpTo(start) > 1)
            return "the wrap cuts the word '" + word + "'";
        start = end;
    }
    return {};
}

} // namespace PhraseFit
