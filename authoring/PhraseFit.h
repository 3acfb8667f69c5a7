#pragma once

#include <string>
#include <vector>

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

// One thing wrong with a phrase, in the author's words. An error breaks the game (the
// phrase runs out of the box, or shows a character the font lacks); a warning only reads
// imperfectly. `mend` is the phrase with this fault cleared by a small change, when one
// does so without adding another; empty otherwise.
struct Fault {
    bool error = false;
    std::string message;
    std::string howToMend;
    std::string mend;
    // The characters it concerns (a font fault names the first of them): none for a
    // phrase too long.
    std::size_t at = 0;
    std::size_t length = 0;
};

// Every fault of the phrase: each character the font lacks once, the box overflowing,
// each wrapped line that begins with a space and each word the wrap cuts.
std::vector<Fault> faults(const std::string& phrase);

} // namespace PhraseFit
