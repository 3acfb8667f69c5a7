#pragma once

#include "Settings.h"

#include <optional>
#include <string>
#include <vector>

// The command line of the desktop game. Every option is a switch; there is nothing to
// fill in, so nothing from the command line ever becomes a path or a command.
struct LaunchOptions {
    enum class Action { Play, Help, Version, Refuse };
    Action action = Action::Play;
    std::optional<bool> fullscreen; // --fullscreen / --windowed, the last one wins
    bool mute = false;              // --mute
    bool calm = false;              // --calm
    std::optional<bool> fill;       // --scale=fill / --scale=sharp, the last one wins
    std::string refused;            // the argument that was not understood
};

// `arguments` without the program name.
LaunchOptions parseLaunchOptions(const std::vector<std::string>& arguments);

// `option` as it may be shown on a terminal: every byte outside printable ASCII (an
// escape sequence, say) as \xHH, and the backslash as \\.
std::string escapedOption(const std::string& option);

// The usage text (for --help on standard output, after a bad option on standard error).
std::string usageText();
// The --version line.
std::string versionText();

// How the game starts: the remembered settings, with what the command line asks for
// on top. The command line holds for this run only; it is not written back.
Settings startSettings(const Settings& remembered, const LaunchOptions& options);
