/*
 * Turns the text of a replay script into frame-keyed events and shots. Each line is stripped of
 * its comment and split into words, and its first word picks the branch that reads the rest. Key
 * names go through replayKey, so a script can press only the keys listed there.
 */
#include "ReplayScript.h"

#include <SFML/Window/Keyboard.hpp>
#include <sstream>

// Names are case-sensitive. SFML's real key codes start at 0, so a negative result can't be
// mistaken for a key.
int replayKey(const std::string& name) {
    if (name == "Left")
        return sf::Keyboard::Left;
    if (name == "Right")
        return sf::Keyboard::Right;
    if (name == "Up")
        return sf::Keyboard::Up;
    if (name == "Down")
        return sf::Keyboard::Down;
    if (name == "Z")
        return sf::Keyboard::Z;
    return -1;
}

// Fills `script` in place: settings the text omits keep their values, a repeated setting takes the
// last one, and after an error the lines already read remain in it.
bool parseReplayScript(const std::string& text, ReplayScript& script, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& message) {
        error = "line " + std::to_string(number) + ": " + message;
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        // A # ends the line wherever it stands, even inside a file name. Lines left blank are
        // skipped but still counted, so error numbers match the text.
        if (const std::size_t hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::string verb;
        if (!(words >> verb))
            continue;
        if (verb == "frames") {
            if (!(words >> script.frames) || script.frames < 0)
                return fail("frames needs a count");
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
            const int key = replayKey(keyName);
            if (key < 0)
                return fail("unknown key '" + keyName + "' (Left Right Up Down Z)");
            // A press passes through both ifs: "at 40 press Right" inserts the down at 40 here and
            // the up at 41 below. Events of one frame keep their script order, as a multimap
            // inserts equal keys last.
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
            script.shots.insert({frame, path});
        } else {
            return fail("unknown command '" + verb + "'");
        }
    }
    return true;
}
