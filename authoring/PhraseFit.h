#pragma once

#include <string>

// What a phrase must satisfy to show properly in the game's text box: only characters
// the font draws, and no more lines after wrapping than the box has.
namespace PhraseFit {

// Lines the phrase takes in the box with wrapping on; 0 for an empty phrase.
int lineCount(const std::string& phrase);

bool isFontCharacter(char c);

// Empty when the phrase fits; otherwise the reason, ready for a diagnostic.
std::string problem(const std::string& phrase);

// Empty when the box's wrap breaks the phrase only between words; otherwise what reads
// wrong: a wrapped line that begins with a space (a line filled all ten columns and the
// next character is a space), or a word cut in two (a word longer than a line, which
// the wrap never moves whole, or a full stop left alone on the next line).
std::string wrapFault(const std::string& phrase);

} // namespace PhraseFit
