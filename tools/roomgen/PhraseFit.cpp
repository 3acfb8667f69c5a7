#include "PhraseFit.h"

#include <cstring>

namespace PhraseFit {

int lineCount(const std::string& phrase) {
    if (phrase.empty())
        return 0;
    int column = 0;
    int line = 0;
    bool afterSpace = false;
    for (std::size_t k = 0; k < phrase.size(); ++k) {
        bool wrapped = false;
        if (afterSpace) {
            // A word that would run past the edge moves to the next line whole, unless
            // it is too long for any line; then it just breaks at the edge.
            const std::size_t end = phrase.find(' ', k);
            const int word = static_cast<int>((end == std::string::npos ? phrase.size() : end) - k);
            if (column + word > boxColumns && word <= boxColumns) {
                ++line;
                column = 0;
                wrapped = true;
            }
        }
        if (!wrapped && column == boxColumns) {
            ++line;
            column = 0;
        }
        ++column;
        afterSpace = phrase[k] == ' ';
    }
    return line + 1;
}

bool isFontCharacter(char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ')
        return true;
    return c != '\0' && std::strchr("().,:;!?-+=~\"'/@$&", c) != nullptr;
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
    if (phrase.size() > maxCharacters)
        return "phrase has " + std::to_string(phrase.size()) + " characters, the most is " +
               std::to_string(maxCharacters);
    const int lines = lineCount(phrase);
    if (lines > boxLines)
        return "phrase needs " + std::to_string(lines) + " lines, the text box has " +
               std::to_string(boxLines);
    return {};
}

} // namespace PhraseFit
