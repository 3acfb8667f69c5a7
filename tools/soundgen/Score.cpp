/*
 * Turns the text of a song into timed notes for each voice, in two passes. The first sorts lines
 * into song settings, voice settings and raw music words, kept by phrase name or by voice. The
 * second plays those words through a running State, following repeats and phrases by recursion,
 * and checks bars and lengths on the way. As the second pass starts only after the whole file is
 * read, a phrase may be defined below the voice that uses it, and the last tempo and meter hold
 * for the whole song.
 */
#include "Score.h"

#include "Pitch.h"
#include "SettingReader.h"
#include "ToneSettingReader.h"

#include <cmath>
#include <map>

namespace {

// In beats. Lengths such as 4/3 have no exact binary value, so sums are compared with this
// tolerance.
constexpr double epsilon = 1e-6;
constexpr std::size_t maxNotes = 20000;
// Counted for each voice over all words played, so nested repeats that hold no notes are stopped
// too.
constexpr std::size_t maxWordsPlayed = 1000000;
// Longer than all the game's music together: surely a mistake, and costly to render.
constexpr double maxSeconds = 300.0;

// Keeps the line where the word was written, so an error inside a phrase points there and not at
// the place that plays it.
struct Word {
    std::string text;
    int line = 0;
};
using Words = std::vector<Word>;

// voiceMusic runs parallel to song.voices: entry v holds the words of voice v, and both must grow
// together.
struct Parser {
    const SourceText& source;
    Song& song;
    SourceError& error;
    std::map<std::string, Words> phrases;
    std::vector<Words> voiceMusic;

    bool fail(int line, const std::string& message) {
        error = {source.path, line, message};
        return false;
    }

    static std::string format(double value) { return formatNumber(value); }

    bool songSetting(const SourceLine& line, bool& handled);
    bool voiceSetting(ScoreVoice& voice, const SourceLine& line);
    bool parseLines();

    // Expansion of music words into notes.
    struct State {
        // One State is passed by reference through all repeats and phrases of a voice, so an
        // octave, length or velocity set inside a phrase still holds after it. Position, lastBar
        // and length are in beats, where a quarter note is 1.
        int octave = 4;
        double length = 1.0;
        double velocity = 1.0;
        double position = 0.0;
        double lastBar = 0.0;
        int depth = 0;
        std::size_t wordsPlayed = 0;
    };
    bool expand(ScoreVoice& voice, const Words& words, State& state);
    bool readLength(const Word& word, const std::string& text, double& beats);
    bool expandAll();
};

bool Parser::songSetting(const SourceLine& line, bool& handled) {
    SettingReader reader(source.path, line, error);
    // Stays true when a known setting has a bad value, which returns false. Only an unknown key
    // ends with handled false and a true result, telling the caller to try elsewhere.
    handled = true;
    const std::string& key = reader.key();
    if (key == "tempo")
        return reader.number(1, 20, 400, song.tempo) && reader.noExtra(2);
    if (key == "peak")
        return reader.number(1, 0.05, 0.95, song.peak) && reader.noExtra(2);
    if (key == "meter") {
        if (reader.count() != 2)
            return reader.fail("'meter' needs one value such as 4/4");
        const std::string& text = reader.word(1);
        const std::size_t slash = text.find('/');
        int count = 0;
        int unit = 0;
        // "6/8" splits into count 6 and unit 8. The unit must be 2, 4, 8 or 16 and the count 1 to
        // 16.
        if (slash == std::string::npos || !parseInteger(text.substr(0, slash), count) ||
            !parseInteger(text.substr(slash + 1), unit) || count < 1 || count > 16 ||
            (unit != 2 && unit != 4 && unit != 8 && unit != 16))
            return reader.fail("'meter': '" + text + "' is not a meter such as 3/4 or 6/8");
        song.meterCount = count;
        song.meterUnit = unit;
        return true;
    }
    handled = false;
    return true;
}

bool Parser::voiceSetting(ScoreVoice& voice, const SourceLine& line) {
    SettingReader reader(source.path, line, error);
    bool handled = false;
    if (!readToneSetting(reader, voice.tone, handled))
        return false;
    if (handled)
        return true;
    const std::string& key = reader.key();
    if (key == "gate")
        return reader.number(1, 0.05, 1, voice.gate) && reader.noExtra(2);
    if (key == "slide") {
        return reader.number(1, -48, 48, voice.slide) && reader.milliseconds(2, voice.slideTime) &&
               reader.noExtra(3);
    }
    if (key == "echo") {
        // Set before reading, so an 'echo' line without a third value gets 0.5 even if an earlier
        // line chose another mix.
        voice.echo.mix = 0.5;
        if (!reader.number(1, 0.01, 16, voice.echo.delayBeats) ||
            !reader.number(2, 0, 0.9, voice.echo.feedback))
            return false;
        if (reader.count() > 3 && !reader.number(3, 0, 1, voice.echo.mix))
            return false;
        return reader.noExtra(4);
    }
    return reader.fail("unknown setting '" + key + "'");
}

bool Parser::parseLines() {
    enum class Block { Song, Phrase, Voice } block = Block::Song;
    // Points to where music words go. Map entries stay put when others are added; voiceMusic may
    // move its entries as it grows, but target is set again whenever that happens.
    Words* target = nullptr;
    for (const SourceLine& line : source.lines) {
        const std::string& key = line.words[0];
        // Phrases hold only music; in a voice, music lines start with a bar line, a
        // repeat or a phrase, so that a mistyped setting is not taken for notes.
        const bool isMusic = block == Block::Phrase
                                 ? key != "voice" && key != "phrase" && key != "tempo" &&
                                       key != "meter" && key != "peak"
                                 : key[0] == '|' || key[0] == '[' || key[0] == '@';
        if (isMusic) {
            if (block == Block::Song)
                return fail(line.number, "music outside a voice or phrase");
            for (const std::string& word : line.words)
                target->push_back({word, line.number});
            continue;
        }
        bool handled = false;
        // Tried before the voice settings, so tempo, meter and peak work in any block and do not
        // end it: music after a 'tempo' line in a phrase still belongs to that phrase.
        if (!songSetting(line, handled))
            return false;
        if (handled)
            continue;
        if (key == "voice" || key == "phrase") {
            if (line.words.size() != 2)
                return fail(line.number, "'" + key + "' needs one name");
            const std::string& name = line.words[1];
            if (key == "phrase") {
                if (phrases.count(name))
                    return fail(line.number, "phrase '" + name + "' is defined twice");
                block = Block::Phrase;
                target = &phrases[name];
            } else {
                ScoreVoice voice;
                voice.name = name;
                voice.line = line.number;
                song.voices.push_back(voice);
                voiceMusic.emplace_back();
                block = Block::Voice;
                target = &voiceMusic.back();
            }
            continue;
        }
        // Only the song block gets here, since in a phrase any other key was already taken as
        // music.
        if (block != Block::Voice)
            return fail(line.number, "unknown setting '" + key + "' outside a voice");
        if (!voiceSetting(song.voices.back(), line))
            return false;
    }
    if (song.voices.empty())
        return fail(source.lines.empty() ? 1 : source.lines.back().number, "the song has no voice");
    return true;
}

// Adds up the parts between plus signs, each a fraction of a whole note of 4 beats. "4." gives 1 *
// 1.5 = 1.5 beats and "2+8" gives 2 + 0.5 = 2.5.
bool Parser::readLength(const Word& word, const std::string& text, double& beats) {
    beats = 0.0;
    std::size_t start = 0;
    // The comparison includes the end of the text so that the empty part after a trailing plus, or
    // after a bare colon, is parsed as well and not silently dropped.
    while (start <= text.size()) {
        std::size_t end = text.find('+', start);
        if (end == std::string::npos)
            end = text.size();
        std::string part = text.substr(start, end - start);
        bool dotted = !part.empty() && part.back() == '.';
        if (dotted)
            part.pop_back();
        int divisor = 0;
        if (!parseInteger(part, divisor) || divisor < 1 || divisor > 64)
            return fail(word.line, "bad length in '" + word.text +
                                       "' (use 1, 2, 4, 8, 16 ..., a dot, or sums like 2+8)");
        beats += (4.0 / divisor) * (dotted ? 1.5 : 1.0);
        start = end + 1;
    }
    return true;
}

// Walks the words in order and calls itself for the body of a repeat or phrase. Words that fit
// none of the special forms are taken as a rest or a note.
bool Parser::expand(ScoreVoice& voice, const Words& words, State& state) {
    const double bar = song.barBeats();
    for (std::size_t i = 0; i < words.size(); ++i) {
        const Word& word = words[i];
        const std::string& text = word.text;
        if (++state.wordsPlayed > maxWordsPlayed)
            return fail(word.line, "the music repeats too often (are repeats nested too deeply?)");
        if (text == "|") {
            // Bar lines may be left out inside long stretches (a repeated drum bar, a
            // phrase that is shifted by an eighth), but where one stands it must fall
            // on a bar boundary.
            const double length = state.position - state.lastBar;
            // With 4 beats to the bar, 8 beats round to 2 bars and pass, 3.5 round to 1 bar but
            // miss it by 0.5, and 1 beat rounds to 0 bars and fails. A length of zero passes, so a
            // line may open with a bar line right after another.
            const double bars = std::round(length / bar);
            if (length > epsilon && (bars < 1.0 || std::fabs(length - bars * bar) > epsilon))
                return fail(word.line, "this bar lasts " + format(length) +
                                           " beats; the meter wants " + format(bar));
            state.lastBar = state.position;
        } else if (text == "[") {
            // Finds the matching bracket by counting. In "[ c [ d ]3 ]2" the inner bracket raises
            // depth to 2, "]3" lowers it to 1 and "]2" ends the search.
            int depth = 1;
            std::size_t close = i + 1;
            for (; close < words.size(); ++close) {
                if (words[close].text == "[")
                    ++depth;
                else if (words[close].text[0] == ']' && --depth == 0)
                    break;
            }
            if (close == words.size())
                return fail(word.line, "'[' is never closed");
            // A bare "]" plays the body twice; a number after it, 1 to 64, is the total number of
            // times, not the extra ones.
            int times = 2;
            const std::string count = words[close].text.substr(1);
            if (!count.empty() && (!parseInteger(count, times) || times < 1 || times > 64))
                return fail(words[close].line, "bad repeat count '" + words[close].text + "'");
            const Words body(words.begin() + static_cast<long>(i) + 1,
                             words.begin() + static_cast<long>(close));
            // State runs on from one pass to the next, so "[ c > ]3" climbs an octave each time
            // and ends three octaves up.
            for (int n = 0; n < times; ++n)
                if (!expand(voice, body, state))
                    return false;
            // The loop's own increment then steps past the closing bracket.
            i = close;
        } else if (text[0] == ']') {
            return fail(word.line, "']' without '['");
        } else if (text[0] == '@') {
            auto found = phrases.find(text.substr(1));
            if (found == phrases.end())
                return fail(word.line, "unknown phrase '" + text.substr(1) + "'");
            // Stops a phrase that uses itself, directly or through others, before the recursion
            // runs away. Repeats do not count towards this depth.
            if (state.depth >= 8)
                return fail(word.line,
                            "phrases nest too deeply (does '" + text.substr(1) + "' use itself?)");
            ++state.depth;
            if (!expand(voice, found->second, state))
                return false;
            --state.depth;
        } else if (text == ">" || text == "<") {
            state.octave += text == ">" ? 1 : -1;
            if (state.octave < 0 || state.octave > 8)
                return fail(word.line, "octave out of range");
        } else if (text[0] == 'o' && text.size() > 1) {
            if (!parseInteger(text.substr(1), state.octave) || state.octave < 0 || state.octave > 8)
                return fail(word.line, "bad octave '" + text + "' (o0 to o8)");
        } else if (text[0] == 'v' && text.size() > 1) {
            if (!parseNumber(text.substr(1), state.velocity) || state.velocity < 0 ||
                state.velocity > 1)
                return fail(word.line, "bad velocity '" + text + "' (v0 to v1)");
        } else {
            // Without a colon head is the whole word and the last length stays in force. "c5:8."
            // sets octave 5 and 0.75 beats, and a plain "d" after it takes over both.
            const std::size_t colon = text.find(':');
            const std::string head = text.substr(0, colon);
            if (colon != std::string::npos &&
                !readLength(word, text.substr(colon + 1), state.length))
                return false;
            // A rest only moves the position on. It may carry a length, which later notes inherit.
            if (head == "r") {
                state.position += state.length;
                continue;
            }
            int midi = 0;
            std::size_t used = 0;
            if (!readNoteName(head, state.octave, midi, used) || used != head.size())
                return fail(word.line, "bad note '" + text + "'");
            // From c0 to c9. A sharp or flat can leave the range of the octave check: "cb0" is 11
            // and is refused here.
            if (midi < 12 || midi > 120)
                return fail(word.line, "note '" + text + "' is out of range");
            // Nested repeats multiply; a slip of the finger must not eat all memory.
            if (voice.notes.size() >= maxNotes)
                return fail(word.line, "voice '" + voice.name + "' has more than " +
                                           std::to_string(maxNotes) + " notes");
            voice.notes.push_back({state.position, state.length, midi, state.velocity});
            state.position += state.length;
        }
    }
    return true;
}

bool Parser::expandAll() {
    for (std::size_t v = 0; v < song.voices.size(); ++v) {
        ScoreVoice& voice = song.voices[v];
        State state;
        if (!expand(voice, voiceMusic[v], state))
            return false;
        voice.lengthBeats = state.position;
        if (voice.lengthBeats <= epsilon)
            return fail(voice.line, "voice '" + voice.name + "' has no music");
        // All voices must last as long as the first. The first voice is compared with itself and
        // passes.
        const ScoreVoice& first = song.voices[0];
        if (std::fabs(voice.lengthBeats - first.lengthBeats) > epsilon)
            return fail(voice.line, "voice '" + voice.name + "' lasts " +
                                        format(voice.lengthBeats) + " beats, but voice '" +
                                        first.name + "' lasts " + format(first.lengthBeats));
    }
    song.lengthBeats = song.voices[0].lengthBeats;
    // 600 beats at tempo 120 last 300 seconds, which is just allowed.
    const double seconds = song.lengthBeats * 60.0 / song.tempo;
    if (seconds > maxSeconds)
        return fail(song.voices[0].line, "the song lasts " + format(std::round(seconds)) +
                                             " seconds; at most " + format(maxSeconds) +
                                             " are allowed");
    return true;
}

} // namespace

// Starts from an empty song, so nothing carries over from an earlier call. After a failure song
// may be partly filled.
bool parseSong(const SourceText& source, Song& song, SourceError& error) {
    song = Song();
    song.path = source.path;
    Parser parser{source, song, error, {}, {}};
    return parser.parseLines() && parser.expandAll();
}
