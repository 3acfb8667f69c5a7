#pragma once

#include <vector>

// How loud a sound is, the way its level would be read off a meter: the loudest sample,
// the RMS and the A-weighted RMS (the ear's sensitivity: little for deep bass, most
// around 2 to 4 kHz), in dB relative to full scale. All are taken over the sounding part,
// from the first to the last sample above -60 dBFS, so a 60 ms blip is not averaged with
// the silence around it. The DC offset is the mean sample value over the same part.
struct SoundLevels {
    double seconds = 0.0;   // length of the sounding part
    double peakDb = -120.0; // dBFS
    double rmsDb = -120.0;  // dBFS
    double aWeightedDb = -120.0;
    double dcOffset = 0.0;        // mean sample value, full scale 1
    double shareBelow150Hz = 0.0; // share of the energy below 150 Hz, 0 to 1
};

SoundLevels measureLevels(const std::vector<float>& samples, int sampleRate);

// The A-weighting curve: gain in dB at a frequency, 0 dB at 1 kHz.
double aWeightingDb(double hz);
