#include "Recipe.h"

#include "Pitch.h"

#include <algorithm>
#include <cmath>

namespace {

struct RecipeParser {
    const SourceText& source;
    std::vector<Effect>& effects;
    SourceError& error;

    bool fail(int line, const std::string& message) {
        error = {source.path, line, message};
        return false;
    }

    bool number(const SourceLine& line, std::size_t index, double low, double high,
                double& value) {
        const std::string& key = line.words[0];
        if (index >= line.words.size())
            return fail(line.number, "'" + key + "' needs more values");
        if (!parseNumber(line.words[index], value) || value < low || value > high)
            return fail(line.number, "'" + key + "': '" + line.words[index] +
                                         "' is not a number in range");
        return true;
    }

    bool milliseconds(const SourceLine& line, std::size_t index, double& seconds) {
        double ms = 0;
        if (!number(line, index, 0, 10000, ms))
            return false;
        seconds = ms / 1000.0;
        return true;
    }

    bool noExtra(const SourceLine& line, std::size_t count) {
        if (line.words.size() > count)
            return fail(line.number, "'" + line.words[0] + "' has too many values");
        return true;
    }

    bool startSound(const SourceLine& line);
    bool setting(EffectLayer& layer, Effect& effect, const SourceLine& line);
    bool finish(const Effect& effect);
    bool parse();
};

bool RecipeParser::startSound(const SourceLine& line) {
    const bool copy = line.words.size() == 4 && line.words[2] == "from";
    if (line.words.size() != 2 && !copy)
        return fail(line.number, "'sound' needs a name, optionally followed by 'from <sound>'");
    const std::string& name = line.words[1];
    for (const Effect& other : effects)
        if (other.name == name)
            return fail(line.number, "sound '" + name + "' is defined twice");
    Effect effect;
    if (copy) {
        auto found = std::find_if(effects.begin(), effects.end(),
                                  [&](const Effect& e) { return e.name == line.words[3]; });
        if (found == effects.end())
            return fail(line.number, "unknown sound '" + line.words[3] + "'");
        effect = *found;
    } else {
        effect.layers.emplace_back();
    }
    effect.name = name;
    effect.line = line.number;
    effects.push_back(effect);
    return true;
}

bool RecipeParser::setting(EffectLayer& layer, Effect& effect, const SourceLine& line) {
    const std::string& key = line.words[0];
    ToneSettings& tone = layer.tone;
    if (key == "wave") {
        if (line.words.size() < 2)
            return fail(line.number, "'wave' needs a wave: square, triangle, sine, saw or noise");
        const std::string& name = line.words[1];
        if (name == "square") {
            tone.wave = Wave::Square;
            if (line.words.size() > 2 && !number(line, 2, 0.05, 0.95, tone.duty))
                return false;
            return noExtra(line, 3);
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
            return fail(line.number, "unknown wave '" + name +
                                         "' (square, triangle, sine, saw or noise)");
        return noExtra(line, 2);
    }
    if (key == "pitch") {
        if (line.words.size() < 2 || !parsePitch(line.words[1], layer.startHz))
            return fail(line.number, "'pitch' needs a pitch in Hz or a note such as a4");
        layer.endHz = layer.startHz;
        if (line.words.size() > 2 && !parsePitch(line.words[2], layer.endHz))
            return fail(line.number, "'pitch': '" + line.words[2] + "' is not a pitch");
        return noExtra(line, 3);
    }
    if (key == "glide")
        return milliseconds(line, 1, layer.glideTime) && noExtra(line, 2);
    if (key == "length")
        return milliseconds(line, 1, layer.length) && noExtra(line, 2);
    if (key == "delay")
        return milliseconds(line, 1, layer.delay) && noExtra(line, 2);
    if (key == "volume")
        return number(line, 1, 0, 4, tone.volume) && noExtra(line, 2);
    if (key == "noise")
        return number(line, 1, 0, 1, tone.noise) && noExtra(line, 2);
    if (key == "detune")
        return number(line, 1, -1200, 1200, tone.detune) && noExtra(line, 2);
    if (key == "peak")
        return number(line, 1, 0.05, 0.95, effect.peak) && noExtra(line, 2);
    if (key == "envelope") {
        if (!milliseconds(line, 1, tone.envelope.attack) ||
            !milliseconds(line, 2, tone.envelope.decay) ||
            !number(line, 3, 0, 1, tone.envelope.sustain) ||
            !milliseconds(line, 4, tone.envelope.release) || !noExtra(line, 5))
            return false;
        // Never a hard edge: a sudden start or stop is heard as a click.
        tone.envelope.attack = std::max(tone.envelope.attack, 0.001);
        tone.envelope.decay = std::max(tone.envelope.decay, 0.001);
        tone.envelope.release = std::max(tone.envelope.release, 0.001);
        return true;
    }
    if (key == "vibrato") {
        if (!number(line, 1, 0, 100, tone.vibratoRate) || !number(line, 2, 0, 12, tone.vibratoDepth))
            return false;
        tone.vibratoDelay = 0.0;
        if (line.words.size() > 3 && !milliseconds(line, 3, tone.vibratoDelay))
            return false;
        return noExtra(line, 4);
    }
    if (key == "arp") {
        // arp <step ms> <semitones...> [loop]
        if (!milliseconds(line, 1, layer.arpStep))
            return false;
        if (layer.arpStep <= 0.0)
            return fail(line.number, "'arp' needs a step longer than 0 ms");
        layer.arp.clear();
        layer.arpLoop = false;
        for (std::size_t i = 2; i < line.words.size(); ++i) {
            if (line.words[i] == "loop" && i + 1 == line.words.size()) {
                layer.arpLoop = true;
                break;
            }
            double semitones = 0;
            if (!number(line, i, -48, 48, semitones))
                return false;
            layer.arp.push_back(semitones);
        }
        if (layer.arp.empty())
            return fail(line.number, "'arp' needs at least one step in semitones");
        return true;
    }
    return fail(line.number, "unknown setting '" + key + "'");
}

bool RecipeParser::finish(const Effect& effect) {
    for (const EffectLayer& layer : effect.layers)
        if (layer.length <= 0.0)
            return fail(effect.line, "sound '" + effect.name + "' needs a 'length'");
    return true;
}

bool RecipeParser::parse() {
    for (const SourceLine& line : source.lines) {
        const std::string& key = line.words[0];
        if (key == "sound") {
            if (!effects.empty() && !finish(effects.back()))
                return false;
            if (!startSound(line))
                return false;
            continue;
        }
        if (effects.empty())
            return fail(line.number, "'" + key + "' comes before the first 'sound'");
        Effect& effect = effects.back();
        if (key == "layer") {
            if (!noExtra(line, 1))
                return false;
            effect.layers.emplace_back();
            continue;
        }
        if (!setting(effect.layers.back(), effect, line))
            return false;
    }
    if (effects.empty())
        return fail(source.lines.empty() ? 1 : source.lines.back().number, "the file has no sound");
    return finish(effects.back());
}

} // namespace

bool parseRecipes(const SourceText& source, std::vector<Effect>& effects, SourceError& error) {
    effects.clear();
    RecipeParser parser{source, effects, error};
    return parser.parse();
}

std::vector<float> renderEffect(const Effect& effect, int sampleRate) {
    double seconds = 0.0;
    for (const EffectLayer& layer : effect.layers)
        seconds = std::max(seconds, layer.delay + layer.length);
    std::vector<float> out(static_cast<std::size_t>(std::ceil(seconds * sampleRate)), 0.0f);
    std::uint32_t seed = 12345;
    for (const EffectLayer& layer : effect.layers) {
        ToneEvent event;
        event.startHz = layer.startHz;
        event.endHz = layer.endHz;
        event.glideTime = layer.glideTime < 0.0 ? layer.length : layer.glideTime;
        event.arp = layer.arp;
        event.arpStep = layer.arpStep;
        event.arpLoop = layer.arpLoop;
        // The release ends exactly at the layer's length.
        event.gateTime = std::max(0.0, layer.length - layer.tone.envelope.release);
        event.seed = seed++;
        renderTone(layer.tone, event, sampleRate, out, std::lround(layer.delay * sampleRate));
    }
    return out;
}
