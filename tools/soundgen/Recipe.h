#pragma once

#include "SourceText.h"
#include "Tone.h"

#include <string>
#include <vector>

// A short sound effect: one or more layers of tone that start together or after a delay.
// Times are in seconds.
struct EffectLayer {
    ToneSettings tone;
    double startHz = 440.0;
    double endHz = 440.0;
    double glideTime = -1.0; // below zero: the pitch moves for the whole length
    std::vector<double> arp;
    double arpStep = 0.05;
    bool arpLoop = false;
    double length = 0.0; // from the start to the end of the release
    double delay = 0.0;
};

struct Effect {
    std::string name;
    int line = 0;
    double peak = 0.7;
    std::vector<EffectLayer> layers;
};

// Reads every sound of a recipe file; a file may hold several sounds, and a sound may
// start as a copy of an earlier one ("sound talk2 from talk1") and change only a little.
bool parseRecipes(const SourceText& source, std::vector<Effect>& effects, SourceError& error);

std::vector<float> renderEffect(const Effect& effect, int sampleRate);
