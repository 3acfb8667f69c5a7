#pragma once

#include "SourceText.h"
#include "Tone.h"

#include <string>
#include <vector>

// A song: several monophonic voices that play together and loop as a whole.
// Positions and lengths are in beats; a beat is a quarter note.
struct ScoreNote {
    double beat = 0.0;
    double beats = 1.0;
    int midi = 60;
    double velocity = 1.0;
};

struct Echo {
    double delayBeats = 0.0;
    double feedback = 0.0;
    double mix = 0.0;
};

struct ScoreVoice {
    std::string name;
    int line = 0;
    ToneSettings tone;
    double gate = 0.9;      // share of each note's length that is held before release
    double slide = 0.0;     // semitones above the note where each note starts
    double slideTime = 0.0; // seconds to slide down (or up) to the note
    Echo echo;
    std::vector<ScoreNote> notes;
    double lengthBeats = 0.0;
};

struct Song {
    std::string path;
    double tempo = 120.0; // beats per minute
    int meterCount = 4;
    int meterUnit = 4;
    double peak = 0.7;
    std::vector<ScoreVoice> voices;
    double lengthBeats = 0.0;

    double barBeats() const { return meterCount * 4.0 / meterUnit; }
};

bool parseSong(const SourceText& source, Song& song, SourceError& error);
