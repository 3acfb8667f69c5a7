/*
 * Synthesises one note sample by sample and adds it to a buffer that may already hold others. The
 * pitch from glide, arpeggio and vibrato sets how far the phase advances, the phase picks the
 * point of the wave, and noise, volume and envelope follow. Phase, noise and filter state live
 * only within one call, so equal arguments add the same sound.
 */
#include "Tone.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double pi = 3.14159265358979323846;

// Band-limited step correction; without it the square and saw alias badly at 22 kHz.
double polyBlep(double t, double dt) {
    // The correction is -1 right after the step and fades to 0 within one sample's phase; right
    // before the step it rises from 0 to 1. Added to a jump from -1 to 1, both sides meet at 0.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

struct Xorshift {
    std::uint32_t state;
    // A state of 0 would stay 0 through every shift and xor, so a zero seed is replaced.
    explicit Xorshift(std::uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
    double next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }
};

// The 15-bit feedback register of the classic noise channel: its clock rate gives the
// noise a pitch, from rumble to hiss.
struct NoiseRegister {
    // Must not start at 0: the feedback would then be 0 for good and the output would never
    // change.
    std::uint32_t bits = 1;
    double phase = 0.0;
    double output = 1.0;
    // Holds the last output between clocks. At 0.25 clocks per sample a new bit comes on every
    // fourth call.
    double advance(double clocksPerSample) {
        phase += clocksPerSample;
        while (phase >= 1.0) {
            phase -= 1.0;
            const std::uint32_t feedback = (bits ^ (bits >> 1)) & 1u;
            bits = (bits >> 1) | (feedback << 14);
            output = (bits & 1u) ? 1.0 : -1.0;
        }
        return output;
    }
};

} // namespace

// With an attack or decay of 0 the comparison fails before the division is reached.
double Envelope::heldLevel(double t) const {
    if (t < attack)
        return t / attack;
    t -= attack;
    if (t < decay)
        return 1.0 + (sustain - 1.0) * (t / decay);
    return sustain;
}

double Envelope::level(double t, double gateTime) const {
    if (t < 0.0)
        return 0.0;
    if (t < gateTime)
        return heldLevel(t);
    // The release starts from the level reached when the gate closes, even in mid-attack: with a
    // 10 ms attack and a 5 ms gate it falls from 0.5, without a jump to sustain.
    const double start = heldLevel(gateTime);
    const double since = t - gateTime;
    if (since >= release)
        return 0.0;
    return start * (1.0 - since / release);
}

long toneLength(const ToneSettings& settings, const ToneEvent& event, int sampleRate) {
    const double seconds = std::max(0.0, event.gateTime) + settings.envelope.release;
    return static_cast<long>(std::ceil(seconds * sampleRate));
}

void renderTone(const ToneSettings& settings, const ToneEvent& event, int sampleRate,
                std::vector<float>& out, long startSample) {
    const long length = toneLength(settings, event, sampleRate);
    const double detune = std::pow(2.0, settings.detune / 1200.0);
    const double gain = settings.volume * event.velocity;
    // The mean of a square wave over one cycle, for example -0.5 at duty 0.25. Subtracting it
    // keeps narrow pulses centred on zero.
    const double dcOffset = settings.wave == Wave::Square ? 2.0 * settings.duty - 1.0 : 0.0;
    Xorshift white(event.seed);
    NoiseRegister noise;
    // The register's output wanders: over a short blip its mean is far from zero, an
    // offset the speaker only hears as a thump. A one-pole high-pass at about 30 Hz
    // takes the offset out and leaves the hiss and rumble the clock gives.
    const double dcPole = std::exp(-2.0 * pi * 30.0 / sampleRate);
    double noiseIn = 0.0, noiseOut = 0.0;
    double phase = 0.0;

    for (long i = 0; i < length; ++i) {
        const long at = startSample + i;
        const double t = static_cast<double>(i) / sampleRate;

        double hz = event.endHz;
        // Equal times cover equal musical intervals: halfway from 440 to 880 Hz the pitch is about
        // 622 Hz, not 660.
        if (event.glideTime > 0.0 && t < event.glideTime && event.startHz > 0.0)
            hz = event.startHz * std::pow(event.endHz / event.startHz, t / event.glideTime);
        double semitones = 0.0;
        if (!event.arp.empty() && event.arpStep > 0.0) {
            // With three offsets and a step of 0.05 s, t = 0.17 gives step 3, which wraps to 0
            // when looping and otherwise stays on the last offset, 2.
            std::size_t step = static_cast<std::size_t>(t / event.arpStep);
            step = event.arpLoop ? step % event.arp.size() : std::min(step, event.arp.size() - 1);
            semitones += event.arp[step];
        }
        if (settings.vibratoDepth > 0.0 && t > settings.vibratoDelay) {
            // The sine runs from the end of the delay, so the vibrato starts at zero and the pitch
            // does not jump.
            const double since = t - settings.vibratoDelay;
            const double fadeIn = std::min(1.0, since / 0.15);
            semitones +=
                fadeIn * settings.vibratoDepth * std::sin(2.0 * pi * settings.vibratoRate * since);
        }
        hz *= detune * std::pow(2.0, semitones / 12.0);
        // Half a cycle per sample is the highest pitch the rate can carry. The cap also keeps the
        // two correction zones of polyBlep from overlapping.
        const double dt = std::min(0.5, hz / sampleRate);

        double value = 0.0;
        switch (settings.wave) {
        case Wave::Square:
            value = phase < settings.duty ? 1.0 : -1.0;
            value += polyBlep(phase, dt);
            // The falling edge lies at phase duty; the shift moves it to 0, where polyBlep expects
            // a step. It is subtracted because the wave drops here.
            value -= polyBlep(std::fmod(phase + 1.0 - settings.duty, 1.0), dt);
            value -= dcOffset;
            break;
        case Wave::Triangle:
            value = 4.0 * std::fabs(phase - 0.5) - 1.0;
            break;
        case Wave::Sine:
            value = std::sin(2.0 * pi * phase);
            break;
        case Wave::Saw:
            value = 2.0 * phase - 1.0 - polyBlep(phase, dt);
            break;
        case Wave::Noise: {
            // The register is clocked eight times per cycle of the note's pitch, but at most once
            // per sample.
            const double raw = noise.advance(std::min(1.0, hz * 8.0 / sampleRate));
            // The high-pass: the change in the input plus the decayed previous output, so a
            // constant input dies away.
            noiseOut = raw - noiseIn + dcPole * noiseOut;
            noiseIn = raw;
            value = noiseOut;
            break;
        }
        }
        if (settings.noise > 0.0)
            value = (1.0 - settings.noise) * value + settings.noise * white.next();

        // The phase is accumulated rather than computed from t, so a change of pitch bends the
        // wave without a break.
        phase += dt;
        phase -= std::floor(phase);

        // Skipped only after phase and noise have moved on, so a note that starts before the
        // buffer enters it in the right state.
        if (at < 0 || at >= static_cast<long>(out.size()))
            continue;
        out[static_cast<std::size_t>(at)] +=
            static_cast<float>(value * gain * settings.envelope.level(t, event.gateTime));
    }
}
