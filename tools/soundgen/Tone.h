#pragma once

#include <cstdint>
#include <vector>

enum class Wave { Square, Triangle, Sine, Saw, Noise };

// Times in seconds; sustain is a level from 0 to 1.
struct Envelope {
    double attack = 0.004;
    double decay = 0.06;
    double sustain = 0.7;
    double release = 0.04;

    // The level at time t of a note whose gate closes at gateTime.
    double level(double t, double gateTime) const;

  private:
    double heldLevel(double t) const;
};

// How an instrument sounds, whatever note it plays.
struct ToneSettings {
    Wave wave = Wave::Square;
    double duty = 0.5;
    double volume = 1.0;
    Envelope envelope;
    double vibratoRate = 0.0;  // Hz
    double vibratoDepth = 0.0; // semitones
    double vibratoDelay = 0.0; // seconds before the vibrato fades in
    double noise = 0.0;        // share of white noise mixed into the wave, 0 to 1
    double detune = 0.0;       // cents
};

// One played note. Its pitch moves exponentially from startHz to endHz in glideTime
// and holds there; an arpeggio adds its semitone offsets in turn, one per arpStep.
struct ToneEvent {
    double startHz = 440.0;
    double endHz = 440.0;
    double glideTime = 0.0;
    std::vector<double> arp;
    double arpStep = 0.05;
    bool arpLoop = false;
    double gateTime = 0.1;
    double velocity = 1.0;
    std::uint32_t seed = 1;
};

// Adds the tone, from its start to the end of its release, into out at startSample.
// Samples that fall outside out are dropped.
void renderTone(const ToneSettings& settings, const ToneEvent& event, int sampleRate,
                std::vector<float>& out, long startSample);

// The number of samples renderTone writes for this event.
long toneLength(const ToneSettings& settings, const ToneEvent& event, int sampleRate);
