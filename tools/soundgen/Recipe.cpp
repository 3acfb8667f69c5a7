/*
 * Parses a recipe into effects and renders an effect to samples. The parser reads line by line:
 * 'sound' opens an effect, 'layer' adds a layer to it, and other lines change the last layer of
 * the last effect, so the order of lines matters. Each sound is checked for lengths when the next
 * one starts or the file ends. Rendering then passes one buffer to renderTone for each layer, at
 * that layer's delay.
 */
#include "Recipe.h"

#include "Pitch.h"
#include "SettingReader.h"
#include "ToneSettingReader.h"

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

    bool startSound(const SourceLine& line);
    bool setting(EffectLayer& layer, Effect& effect, const SourceLine& line);
    bool finish(const Effect& effect);
    bool parse();
};

// Only sounds further up can be copied, since the search covers what has been parsed so far.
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
        // A full copy, layers included, so later changes leave the earlier sound alone. Settings
        // that follow apply to the last copied layer.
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
    // The tone settings get the first look at the line; only a key they leave unhandled is
    // compared with the names below.
    SettingReader reader(source.path, line, error);
    bool handled = false;
    if (!readToneSetting(reader, layer.tone, handled))
        return false;
    if (handled)
        return true;
    const std::string& key = reader.key();
    if (key == "pitch") {
        if (reader.count() < 2 || !parsePitch(reader.word(1), layer.startHz))
            return reader.fail("'pitch' needs a pitch in Hz or a note such as a4");
        // With one value the pitch stays level. This also drops an end pitch that came from an
        // earlier line or a copied sound.
        layer.endHz = layer.startHz;
        if (reader.count() > 2 && !parsePitch(reader.word(2), layer.endHz))
            return reader.fail("'pitch': '" + reader.word(2) + "' is not a pitch");
        return reader.noExtra(3);
    }
    if (key == "glide")
        return reader.milliseconds(1, layer.glideTime) && reader.noExtra(2);
    if (key == "length")
        return reader.milliseconds(1, layer.length) && reader.noExtra(2);
    if (key == "delay")
        return reader.milliseconds(1, layer.delay) && reader.noExtra(2);
    if (key == "peak")
        return reader.number(1, 0.05, 0.95, effect.peak) && reader.noExtra(2);
    if (key == "arp") {
        // arp <step ms> <semitones...> [loop]
        if (!reader.milliseconds(1, layer.arpStep))
            return false;
        if (layer.arpStep <= 0.0)
            return reader.fail("'arp' needs a step longer than 0 ms");
        // A new 'arp' line replaces the old steps, including copied ones, instead of adding to
        // them.
        layer.arp.clear();
        layer.arpLoop = false;
        for (std::size_t i = 2; i < reader.count(); ++i) {
            // 'loop' counts only as the last word; anywhere else it is read as a number.
            if (reader.word(i) == "loop" && i + 1 == reader.count()) {
                layer.arpLoop = true;
                break;
            }
            double semitones = 0;
            if (!reader.number(i, -48, 48, semitones))
                return false;
            layer.arp.push_back(semitones);
        }
        if (layer.arp.empty())
            return reader.fail("'arp' needs at least one step in semitones");
        return true;
    }
    return reader.fail("unknown setting '" + key + "'");
}

// Every layer needs its own length, as a new layer starts with 0. The error points at the line of
// the 'sound', not of the layer.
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
        // Fetched anew for each line, because adding a sound can move the effects in memory.
        Effect& effect = effects.back();
        if (key == "layer") {
            if (line.words.size() > 1)
                return fail(line.number, "'layer' takes no values");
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

// The parser writes straight into effects, so after a failure it holds the sounds read up to the
// error.
bool parseRecipes(const SourceText& source, std::vector<Effect>& effects, SourceError& error) {
    effects.clear();
    RecipeParser parser{source, effects, error};
    return parser.parse();
}

std::vector<float> renderEffect(const Effect& effect, int sampleRate) {
    double seconds = 0.0;
    for (const EffectLayer& layer : effect.layers)
        seconds = std::max(seconds, layer.delay + layer.length);
    // Long enough for the layer that ends last: a delay of 0.25 s and a length of 0.25 s need 0.5
    // s, or 24000 samples at 48000 Hz.
    std::vector<float> out(static_cast<std::size_t>(std::ceil(seconds * sampleRate)), 0.0f);
    // A fixed start gives the layers the seeds 12345, 12346 and so on in each run.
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
