/*
 * Matches a line's key to a tone setting and stores its checked values in the tone. Two results
 * must be read together: a false return means the reader's error is set, while true with handled
 * false means the key belongs to someone else. Values are stored as they are read, so a failed
 * line can leave the tone partly changed.
 */
#include "ToneSettingReader.h"

#include <algorithm>

namespace {

// Only a square takes a second value, its duty; "wave sine 0.5" fails in noExtra.
bool readWave(SettingReader& reader, ToneSettings& tone) {
    if (reader.count() < 2)
        return reader.fail("'wave' needs a wave: square, triangle, sine, saw or noise");
    const std::string& name = reader.word(1);
    if (name == "square") {
        tone.wave = Wave::Square;
        // Without a duty on the line, the tone keeps the one it had. The limits leave both halves
        // of the cycle some width.
        if (reader.count() > 2 && !reader.number(2, 0.05, 0.95, tone.duty))
            return false;
        return reader.noExtra(3);
    }
    if (name == "triangle")
        tone.wave = Wave::Triangle;
    else if (name == "sine")
        tone.wave = Wave::Sine;
    else if (name == "saw")
        tone.wave = Wave::Saw;
    else if (name == "noise")
        tone.wave = Wave::Noise;
    else
        return reader.fail("unknown wave '" + name + "' (square, triangle, sine, saw or noise)");
    return reader.noExtra(2);
}

bool readEnvelope(SettingReader& reader, Envelope& envelope) {
    if (!reader.milliseconds(1, envelope.attack) || !reader.milliseconds(2, envelope.decay) ||
        !reader.number(3, 0, 1, envelope.sustain) || !reader.milliseconds(4, envelope.release) ||
        !reader.noExtra(5))
        return false;
    // A millisecond at least: a sudden start or stop is heard as a click.
    envelope.attack = std::max(envelope.attack, 0.001);
    // A decay of 0 becomes a short slope too, instead of a drop from full level to sustain.
    envelope.decay = std::max(envelope.decay, 0.001);
    envelope.release = std::max(envelope.release, 0.001);
    return true;
}

bool readVibrato(SettingReader& reader, ToneSettings& tone) {
    if (!reader.number(1, 0, 100, tone.vibratoRate) || !reader.number(2, 0, 12, tone.vibratoDepth))
        return false;
    // Cleared first, so a vibrato line without a delay does not inherit one from an earlier line.
    tone.vibratoDelay = 0.0;
    if (reader.count() > 3 && !reader.milliseconds(3, tone.vibratoDelay))
        return false;
    return reader.noExtra(4);
}

} // namespace

bool readToneSetting(SettingReader& reader, ToneSettings& tone, bool& handled) {
    handled = true;
    const std::string& key = reader.key();
    if (key == "wave")
        return readWave(reader, tone);
    if (key == "envelope")
        return readEnvelope(reader, tone.envelope);
    if (key == "vibrato")
        return readVibrato(reader, tone);
    if (key == "volume")
        return reader.number(1, 0, 4, tone.volume) && reader.noExtra(2);
    if (key == "noise")
        return reader.number(1, 0, 1, tone.noise) && reader.noExtra(2);
    if (key == "detune")
        return reader.number(1, -1200, 1200, tone.detune) && reader.noExtra(2);
    // Not an error here: the caller can try the key among its own settings, or reject it.
    handled = false;
    return true;
}
