#pragma once

#include <string>

// Reads a note name such as "c5", "f#3", "bb4" or "e" from the start of text. The octave
// is optional; without it, octave is left as it was. On success, midi holds the note
// number (c4 = 60), octave the octave used, and used the number of characters read.
bool readNoteName(const std::string& text, int& octave, int& midi, std::size_t& used);

double midiToHz(double midi);

// A pitch in Hz given either as a number ("440") or as a note name with an octave ("a4").
bool parsePitch(const std::string& word, double& hz);
