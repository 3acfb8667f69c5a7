#include "PhraseFit.h"

#include "rules/TextLayout.h"

#include <cctype>

namespace PhraseFit {

int lineCount(const std::string& phrase) {
    return measureText(phrase, false).lines;
}

// The space has no glyph but is drawn as a gap. "^" has no glyph either: the game draws
// it as random noise, which no phrase means to say.
bool isFontCharacter(char c) {
    return c == ' ' || fontFrame(c) >= 0;
}

std::string problem(const std::string& phrase) {
    if (phrase.empty())
        return "empty phrase";
    for (char c : phrase) {
        if (!isFontCharacter(c)) {
            const unsigned code = static_cast<unsigned char>(c);
            if (code >= 32 && code < 127)
                return std::string("character '") + c + "' is not in the font";
            return "character code " + std::to_string(code) + " is not in the font";
        }
    }
    const int lines = lineCount(phrase);
    if (lines > kTextBoxLines)
        return "phrase needs " + std::to_string(lines) + " lines, the text box has " +
               std::to_string(kTextBoxLines);
    return {};
}

namespace {

// One place the box's wrap reads wrong: a space that begins wrapped line `line`, or the
// word of `length` characters at `at` that the wrap cuts.
struct WrapSpot {
    bool space = false;
    std::size_t at = 0;
    std::size_t length = 0;
    int line = 0;
};

// The game decides where a line breaks only from where the spaces are, looking ahead at
// most to the next space, so a prefix that ends just before a space or at the end of the
// phrase is laid out exactly as in the whole phrase. Every question below is asked of
// such a prefix with the game's own measure.
std::vector<WrapSpot> wrapSpots(const std::string& phrase) {
    std::vector<WrapSpot> spots;
    // So each prefix asked about has its lines from one layout of the whole phrase.
    std::vector<int> lineOf(phrase.size(), 0);
    layOutText(phrase, false,
               [&](std::size_t k, std::int32_t line, std::int32_t) { lineOf[k] = line; });
    const auto linesUpTo = [&](std::size_t length) {
        return length == 0 ? 0 : lineOf[length - 1] + 1;
    };
    for (std::size_t k = 1; k < phrase.size(); ++k) {
        if (phrase[k] == ' ' && linesUpTo(k + 1) > linesUpTo(k))
            spots.push_back({true, k, 1, linesUpTo(k + 1)});
    }
    std::size_t start = 0;
    while (start < phrase.size()) {
        if (phrase[start] == ' ') {
            ++start;
            continue;
        }
        std::size_t end = phrase.find(' ', start);
        if (end == std::string::npos)
            end = phrase.size();
        // A word the wrap moves down whole adds one line; one that needs more, or more
        // than a line on its own, is broken inside.
        const std::string_view word = std::string_view(phrase).substr(start, end - start);
        if (measureText(word, false).lines > 1 || linesUpTo(end) - linesUpTo(start) > 1)
            spots.push_back({false, start, end - start, lineOf[start] + 1});
        start = end;
    }
    return spots;
}

// The character at `at` as the author typed it: a whole UTF-8 sequence when it is one.
std::string characterAt(const std::string& phrase, std::size_t at, std::size_t& length) {
    const unsigned lead = static_cast<unsigned char>(phrase[at]);
    length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
    if (at + length > phrase.size())
        length = 1;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(phrase[at + i]) & 0xc0) != 0x80)
            length = 1;
    if (length == 1 && lead >= 0x80)
        return "a byte that is no character";
    if (lead == '\t')
        return "the tab";
    if (lead < 32 || lead == 127)
        return "a control character";
    return "'" + phrase.substr(at, length) + "'";
}

// The signs the font draws besides letters and digits, as the author would type them.
std::string fontSigns() {
    std::string out;
    for (int c = 33; c < 127; ++c)
        if (fontFrame(static_cast<char>(c)) >= 0 && !std::isalnum(c))
            out += static_cast<char>(c);
    return out;
}

struct Tally {
    int errors = 0;
    int all = 0;
};

std::vector<Fault> findFaults(const std::string& phrase, bool withMends);

Tally tally(const std::string& phrase) {
    Tally t;
    for (const Fault& f : findFaults(phrase, false)) {
        t.errors += f.error ? 1 : 0;
        ++t.all;
    }
    return t;
}

// A mend is worth offering when it leaves fewer faults and no new error.
bool clears(const std::string& phrase, const std::string& mended) {
    const Tally before = tally(phrase);
    const Tally after = tally(mended);
    return after.errors <= before.errors && after.all < before.all;
}

// The column the character at `at` takes in the box.
int columnOf(const std::string& phrase, std::size_t at) {
    int column = 0;
    layOutText(phrase, false, [&](std::size_t k, std::int32_t, std::int32_t c) {
        if (k == at)
            column = c;
    });
    return column;
}

void spaceFault(const std::string& phrase, const WrapSpot& spot, bool withMends,
                std::vector<Fault>& out) {
    Fault f;
    f.at = spot.at;
    f.length = 1;
    const std::string line = std::to_string(spot.line);
    f.message = "wrapped line " + line + " begins with a space";
    f.howToMend = "Reword line " + std::to_string(spot.line - 1) +
                  " so that it does not fill the box's width just before a space.";
    if (withMends) {
        const std::size_t k = spot.at;
        const bool joinsNothing =
            phrase[k - 1] == ' ' || k + 1 == phrase.size() || phrase[k + 1] == ' ';
        std::string dropped = phrase;
        dropped.erase(k, 1);
        // Otherwise the last word of the full line moves down behind a second space,
        // which ends its line unseen.
        const std::size_t before = phrase.rfind(' ', k - 1);
        std::string pushed = phrase;
        if (before != std::string::npos && before > 0)
            pushed.insert(before, " ");
        if (joinsNothing && clears(phrase, dropped)) {
            f.mend = dropped;
            f.howToMend = "Drop the space at the start of line " + line + ".";
        } else if (pushed != phrase && clears(phrase, pushed)) {
            f.mend = pushed;
            f.howToMend = "Put a second space before '" +
                          phrase.substr(before + 1, k - before - 1) +
                          "' so that it moves to line " + line + ".";
        }
    }
    out.push_back(f);
}

void cutFault(const std::string& phrase, const WrapSpot& spot, bool withMends,
              std::vector<Fault>& out) {
    Fault f;
    f.at = spot.at;
    f.length = spot.length;
    const std::string word = phrase.substr(spot.at, spot.length);
    f.message = "the wrap cuts the word '" + word + "'";
    f.howToMend = "A line holds " + std::to_string(kTextBoxColumns) +
                  " characters: use a shorter word, or split this one with a space.";
    // A hyphen is where such a word may break: a space after it, where the next part
    // starts a line, breaks it there without showing.
    for (std::size_t h = word.size(); withMends && h-- > 1;) {
        if (word[h - 1] != '-')
            continue;
        std::string mended = phrase;
        const std::size_t at = spot.at + h;
        mended.insert(at, " ");
        if (columnOf(mended, at + 1) == 0 && clears(phrase, mended)) {
            f.mend = mended;
            f.howToMend = "Break it after the hyphen: '" + word.substr(0, h) + "' then '" +
                          word.substr(h) + "'.";
            break;
        }
    }
    out.push_back(f);
}

std::vector<Fault> findFaults(const std::string& phrase, bool withMends) {
    std::vector<Fault> out;
    if (phrase.empty()) {
        out.push_back({true, "the phrase is empty", "Write something, or remove the line.", ""});
        return out;
    }
    std::vector<std::string> lacking;
    for (std::size_t k = 0; k < phrase.size();) {
        std::size_t length = 1;
        if (!isFontCharacter(phrase[k])) {
            const std::string c = characterAt(phrase, k, length);
            bool listed = false;
            for (const std::string& l : lacking)
                listed = listed || l == c;
            if (!listed) {
                lacking.push_back(c);
                out.push_back({true, c + " is not in the font",
                               "Use only the font's characters: letters, digits, the space and " +
                                   fontSigns() + ".",
                               "", k, length});
            }
        }
        k += length;
    }
    const int lines = lineCount(phrase);
    if (lines > kTextBoxLines)
        out.push_back({true,
                       "the phrase needs " + std::to_string(lines) + " lines, the text box has " +
                           std::to_string(kTextBoxLines),
                       "Shorten it, or split it into two phrases.", ""});
    for (const WrapSpot& spot : wrapSpots(phrase)) {
        if (spot.space)
            spaceFault(phrase, spot, withMends, out);
        else
            cutFault(phrase, spot, withMends, out);
    }
    return out;
}

} // namespace

std::string wrapFault(const std::string& phrase) {
    const std::vector<WrapSpot> spots = wrapSpots(phrase);
    if (spots.empty())
        return {};
    const WrapSpot& first = spots.front();
    if (first.space)
        return "wrapped line " + std::to_string(first.line) + " begins with a space";
    return "the wrap cuts the word '" + phrase.substr(first.at, first.length) + "'";
}

std::vector<Fault> faults(const std::string& phrase) {
    return findFaults(phrase, true);
}

} // namespace PhraseFit
