/*
 * Turns a parsed song into samples. Each voice is rendered note by note onto a track two loops
 * long, gets its echo there and is added to the mix, whose second half is returned. Levels are not
 * limited on the way, so normalise belongs after renderSong.
 */
#include "SongRenderer.h"

#include "Pitch.h"

#include <algorithm>
#include <cmath>

namespace {

// The repeats are built apart from the track, so they are made from the dry sound. taps[from] is
// already final because i only grows. With feedback 0.5 and mix 0.4, a single sample of 1 returns
// as 0.4, 0.2, 0.1 and so on, one delay apart.
void addEcho(std::vector<float>& track, const Echo& echo, long delaySamples) {
    if (echo.mix <= 0.0 || delaySamples <= 0)
        return;
    std::vector<float> taps(track.size(), 0.0f);
    for (std::size_t i = static_cast<std::size_t>(delaySamples); i < track.size(); ++i) {
        const std::size_t from = i - static_cast<std::size_t>(delaySamples);
        taps[i] = static_cast<float>(track[from] + echo.feedback * taps[from]);
    }
    for (std::size_t i = 0; i < track.size(); ++i)
        track[i] += static_cast<float>(echo.mix * taps[i]);
}

} // namespace

std::vector<float> renderSong(const Song& song, int sampleRate) {
    const double samplesPerBeat = sampleRate * 60.0 / song.tempo;
    // Rounded once to whole samples, so both passes place their notes at the same offsets within
    // the loop.
    const long loop = std::lround(song.lengthBeats * samplesPerBeat);
    std::vector<float> mix(static_cast<std::size_t>(2 * loop), 0.0f);

    for (std::size_t v = 0; v < song.voices.size(); ++v) {
        const ScoreVoice& voice = song.voices[v];
        std::vector<float> track(mix.size(), 0.0f);
        for (int pass = 0; pass < 2; ++pass) {
            for (std::size_t n = 0; n < voice.notes.size(); ++n) {
                const ScoreNote& note = voice.notes[n];
                ToneEvent event;
                event.endHz = midiToHz(note.midi);
                event.startHz = midiToHz(note.midi + voice.slide);
                event.glideTime = voice.slideTime;
                event.gateTime = note.beats * 60.0 / song.tempo * voice.gate;
                event.velocity = note.velocity;
                // The same seed in both passes, so noise repeats exactly across the seam.
                event.seed = static_cast<std::uint32_t>(v * 100003u + n * 7919u + 1u);
                // Each start is rounded from the note's own beat, not summed from earlier lengths,
                // so rounding errors do not pile up.
                const long start = pass * loop + std::lround(note.beat * samplesPerBeat);
                renderTone(voice.tone, event, sampleRate, track, start);
            }
        }
        addEcho(track, voice.echo, std::lround(voice.echo.delayBeats * samplesPerBeat));
        for (std::size_t i = 0; i < mix.size(); ++i)
            mix[i] += track[i];
    }
    return std::vector<float>(mix.begin() + loop, mix.end());
}

void normalise(std::vector<float>& samples, double peak) {
    float loudest = 0.0f;
    for (float s : samples)
        loudest = std::max(loudest, std::fabs(s));
    // Silence has no peak to scale by, and dividing by it would fail.
    if (loudest <= 0.0f)
        return;
    const float scale = static_cast<float>(peak / loudest);
    for (float& s : samples)
        s *= scale;
}
