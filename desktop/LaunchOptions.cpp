/*
 * Turns the command line into launch options, merges these with the remembered settings, and
 * builds the texts shown for help, version and a refused option. Parsing only records what was
 * asked; the caller acts on the action and prints. Options that leave a choice open stay unset
 * until the merge, where the remembered value then holds.
 */
#include "LaunchOptions.h"

LaunchOptions parseLaunchOptions(const std::vector<std::string>& arguments) {
    LaunchOptions options;
    for (const std::string& a : arguments) {
        // Help, version and an unknown option end the parsing at once, so the first of them
        // decides: "--help --bogus" shows the help, while "--bogus --help" is refused.
        if (a == "--help" || a == "-h") {
            options.action = LaunchOptions::Action::Help;
            return options;
        }
        if (a == "--version") {
            options.action = LaunchOptions::Action::Version;
            return options;
        }
        if (a == "--fullscreen") {
            options.fullscreen = true;
        } else if (a == "--windowed") {
            options.fullscreen = false;
        } else if (a == "--mute") {
            options.mute = true;
        } else if (a == "--calm") {
            options.calm = true;
        } else if (a == "--scale=sharp" || a == "--scale=fill") {
            options.fill = a == "--scale=fill";
        } else {
            options.action = LaunchOptions::Action::Refuse;
            options.refused = a;
            return options;
        }
    }
    return options;
}

std::string escapedOption(const std::string& option) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (const char c : option) {
        // Plain char may be signed; without the cast a byte such as 0xC3 could be negative and
        // give a negative index into kHex.
        const unsigned char byte = static_cast<unsigned char>(c);
        // Doubled so that a typed backslash cannot be mistaken for the start of an escaped byte.
        if (byte == '\\') {
            out += "\\\\";
        } else if (byte < 0x20 || byte > 0x7E) {
            out += "\\x";
            // High half first: 0x1B gives 1 and 11, written as \x1b.
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += c;
        }
    }
    return out;
}

std::string usageText() {
    return "Usage: tarviks-quest [OPTION]...\n"
           "A small top-down adventure in a flickering four-colour world.\n"
           "\n"
           "  --fullscreen   start in fullscreen\n"
           "  --windowed     start in a window\n"
           "  --mute         start with all sound off\n"
           "  --calm         start in calm colours (for players sensitive to flashing light)\n"
           "  --scale=sharp  in fullscreen, scale the picture by whole steps (the default)\n"
           "  --scale=fill   in fullscreen, fill the screen by the largest factor that fits\n"
           "  --help         show this help and exit\n"
           "  --version      show the version and exit\n"
           "\n"
           "Keys: arrows walk, Z talks and starts, C calm colours, M sound on/off,\n"
           "F11 or Alt+Enter fullscreen, S sharp or filling scale. A game pad plays too:\n"
           "d-pad or left stick, and the bottom face button for Z.\n"
           "Fullscreen, sound, calm colours and the scale are remembered in\n"
           "$XDG_CONFIG_HOME/tarviks-quest/settings.ini (~/.config when unset).\n";
}

std::string versionText() {
    return std::string("tarviks-quest ") + TQ_VERSION + "\n";
}

Settings startSettings(const Settings& remembered, const LaunchOptions& options) {
    Settings start = remembered;
    // Unset differs from false: --windowed overrides a remembered fullscreen, no option keeps it.
    if (options.fullscreen)
        start.fullscreen = *options.fullscreen;
    // Mute and calm can only be switched on here; a remembered true stays true.
    if (options.mute)
        start.mute = true;
    if (options.calm)
        start.calm = true;
    if (options.fill)
        start.fill = *options.fill;
    return start;
}
