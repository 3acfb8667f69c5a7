/*
 * Turns replay text into key events and shots filed by frame, and such a script back into text.
 * Reading goes line by line: the first word picks the command, the rest are its values, and the
 * first bad line ends the parse with its number in the message. Key names pass through one table
 * in both directions, so what the writer prints for a key is what the parser looks up.
 */
#include "ReplayScript.h"

#include "TorvaFramework/KeyCodes.h"
#include "TorvaFramework/Resources.h"

#include <cctype>
#include <sstream>

namespace {

struct NamedKey {
    const char* name;
    int code;
};

// Searched by name when reading and by code when writing, so a key added here works both ways.
const NamedKey kNamedKeys[] = {
    {"BackSpace", Torva::KeyBackSpace},
    {"Tab", 9},
    {"Enter", Torva::KeyEnter},
    {"Escape", 27},
    {"Space", Torva::KeySpace},
    {"Left", Torva::KeyLeft},
    {"Up", Torva::KeyUp},
    {"Right", Torva::KeyRight},
    {"Down", Torva::KeyDown},
};

// The codes of F1 to F15 run without a gap, so Fn is 112 + n - 1: F5 is 116, and F15 is 126.
constexpr int kF1 = 112;
constexpr int kF15 = 126;

// Three digits at most keep std::stoi from throwing on a number too large for an int; a sign or an
// empty text is refused too.
bool allDigits(const std::string& text) {
    if (text.empty() || text.size() > 3)
        return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

} // namespace

// A name is tried as a table entry, a capital letter, an F key and last a plain number. Case
// matters: "Z" is 90, "z" is unknown. A single digit is a code, not a character: "7" gives 7.
int replayKey(const std::string& name) {
    for (const NamedKey& key : kNamedKeys)
        if (name == key.name)
            return key.code;
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
        return name[0];
    // "F" alone has already returned as the letter. "F16" fails the range here and is no number
    // below either, so it ends as -1.
    if (name.size() >= 2 && name[0] == 'F' && allDigits(name.substr(1))) {
        const int n = std::stoi(name.substr(1));
        if (n >= 1 && n <= kF15 - kF1 + 1)
            return kF1 + n - 1;
    }
    if (allDigits(name)) {
        const int code = std::stoi(name);
        if (code <= 255)
            return code;
    }
    return -1;
}

// Follows the same order as replayKey, so a code from 0 to 255 reads back as itself: 90 becomes
// "Z", 164 has no name and becomes "164".
std::string replayKeyName(int code) {
    for (const NamedKey& key : kNamedKeys)
        if (code == key.code)
            return key.name;
    if (code >= 'A' && code <= 'Z')
        return std::string(1, static_cast<char>(code));
    if (code >= kF1 && code <= kF15)
        return "F" + std::to_string(code - kF1 + 1);
    return std::to_string(code);
}

// The script is not cleared first: events and shots add to what it holds, and after an error the
// lines before the bad one stay applied.
bool parseReplayScript(const std::string& text, ReplayScript& script, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    // Captures the line counter by reference, so the message names the line being read at the time
    // of the call.
    auto fail = [&](const std::string& message) {
        error = "line " + std::to_string(number) + ": " + message;
        return false;
    };
    const std::string tooLate = "frame numbers go up to " + std::to_string(kMaxReplayFrame);
    while (std::getline(lines, line)) {
        ++number;
        if (const std::size_t hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::string verb;
        if (!(words >> verb))
            continue;
        if (verb == "frames") {
            if (!(words >> script.frames) || script.frames < 0)
                return fail("frames needs a count");
            if (script.frames > kMaxReplayFrame)
                return fail(tooLate);
        } else if (verb == "seed") {
            if (!(words >> script.seed))
                return fail("seed needs a number");
        } else if (verb == "hour") {
            if (!(words >> script.hour) || script.hour < 0 || script.hour > 23)
                return fail("hour needs 0..23");
        } else if (verb == "at") {
            int frame = 0;
            std::string action;
            std::string keyName;
            if (!(words >> frame >> action >> keyName) || frame < 0)
                return fail("at needs: at <frame> down|up|press <key>");
            // A press's release comes one frame later, and must be a frame too.
            if (frame > kMaxReplayFrame || (action == "press" && frame == kMaxReplayFrame))
                return fail(tooLate);
            const int key = replayKey(keyName);
            if (key < 0)
                return fail("unknown key '" + keyName +
                            "' (Left Right Up Down, A..Z, Space Enter Escape BackSpace Tab, "
                            "F1..F15, or a code 0..255)");
            // A press passes both tests below: "at 40 press Right" files a down at 40 and an up at
            // 41. The multimap keeps equal frames in insertion order, which is how events of one
            // frame stay as written.
            if (action == "down" || action == "press")
                script.events.insert({frame, {true, key}});
            if (action == "up")
                script.events.insert({frame, {false, key}});
            else if (action == "press")
                script.events.insert({frame + 1, {false, key}});
            else if (action != "down")
                return fail("unknown action '" + action + "' (down up press)");
        } else if (verb == "shot") {
            int frame = 0;
            std::string path;
            if (!(words >> frame >> path) || frame < 0)
                return fail("shot needs: shot <frame> <file.png>");
            if (frame > kMaxReplayFrame)
                return fail(tooLate);
            script.shots.insert({frame, path});
        } else {
            return fail("unknown command '" + verb + "'");
        }
    }
    return true;
}

bool readReplayScript(const std::string& path, ReplayScript& script, std::string& error) {
    if (!isReadableFile(path)) {
        error = "not a regular file that can be read";
        return false;
    }
    const std::optional<std::vector<char>> bytes = readFile(path, kMaxReplayScriptBytes);
    if (!bytes) {
        error = "larger than " + std::to_string(kMaxReplayScriptBytes) + " bytes";
        return false;
    }
    // readFile adds one zero byte after the file's own bytes.
    return parseReplayScript(std::string(bytes->data(), bytes->size() - 1), script, error);
}

// A press has no form of its own here: it comes out as a down line and an up line one frame later.
std::string writeReplayScript(const ReplayScript& script) {
    std::ostringstream out;
    out << "seed " << script.seed << "\n";
    out << "hour " << script.hour << "\n";
    for (const auto& [frame, key] : script.events)
        out << "at " << frame << (key.down ? " down " : " up ") << replayKeyName(key.code) << "\n";
    for (const auto& [frame, path] : script.shots)
        out << "shot " << frame << " " << path << "\n";
    out << "frames " << script.frames << "\n";
    return out.str();
}
