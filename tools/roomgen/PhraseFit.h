#pragma once

#include <string>

// What a phrase must satisfy to show properly in the text box: 10 columns, 12 lines,
// wrapped the way the game's text drawing wraps, and only characters the font has.
namespace PhraseFit {

constexpr int boxColumns = 10;
constexpr int boxLines = 12;
// The drawing keeps a per-position font variant for this many characters only.
constexpr std::size_t maxCharacters = 256;

// Lines the phrase takes in the box with wrapping on; 0 for an empty phrase.
int lineCount(const std::string& phrase);

bool isFontCharacter(char c);

// Empty when the phrase fits; otherwise the reason, ready for a diagnostic.
std::string problem(const std::string& phrase);

} // namespace PhraseFit
