/*
 * Turns note names into MIDI numbers and those into equal-tempered frequencies, with parsePitch
 * trying a plain number before a note name.
 */
#include "Pitch.h"

#include "SourceText.h"

#include <cctype>
#include <cmath>

bool readNoteName(const std::string& text, int& octave, int& midi, std::size_t& used) {
    static const int stepOf[7] = {9, 11, 0, 2, 4, 5, 7}; // a b c d e f g
    if (text.empty() || text[0] < 'a' || text[0] > 'g')
        return false;
    int step = stepOf[text[0] - 'a'];
    std::size_t at = 1;
    if (at < text.size() && text[at] == '#') {
        ++step;
        ++at;
    } else if (at < text.size() && text[at] == 'b') {
        --step;
        ++at;
    }
    if (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
        octave = text[at] - '0';
        ++at;
    }
    // Octaves start at c, so "bb4" is 60 + 10 = 70 and "cb4" is 59, the same as b3.
    midi = 12 * (octave + 1) + step;
    used = at;
    return true;
}

double midiToHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

bool parsePitch(const std::string& word, double& hz) {
    if (parseNumber(word, hz))
        return hz > 0.0 && hz < 20000.0;
    // Stays at -1 if the name has no octave digit, which is how "e" is refused here.
    int octave = -1;
    int midi = 0;
    std::size_t used = 0;
    if (!readNoteName(word, octave, midi, used) || used != word.size() || octave < 0)
        return false;
    hz = midiToHz(midi);
    return true;
}
