#pragma once

#include <string>

// What the desktop game remembers between runs, in
// $XDG_CONFIG_HOME/tarviks-quest/settings.ini (~/.config/... when that is unset):
//
//   fullscreen = true
//   mute = false
//   calm = false
//   scale = sharp           (or fill: the whole screen, fractions allowed)
//
// Lines beginning with # or ; are comments, blank lines and a [section] line are
// allowed; a UTF-8 byte-order mark before the first line is skipped. A key the game does not know
// is skipped with a trace line (a later version may have written it). A file that cannot be read,
// is too large, or holds a line that is not `key = value` or a known key with a value other than
// true/false (sharp/fill for scale) counts as damaged: it is ignored as a whole, with a trace line,
// and the defaults hold.
struct Settings {
    bool fullscreen = false;
    bool mute = false;
    bool calm = false;
    bool fill = false; // scale = fill; sharp (whole steps) when false

    bool operator==(const Settings& o) const {
        return fullscreen == o.fullscreen && mute == o.mute && calm == o.calm && fill == o.fill;
    }
    bool operator!=(const Settings& o) const { return !(*this == o); }
};

// The settings file's path from the environment: XDG_CONFIG_HOME when it is an absolute
// path (the only kind the XDG rules allow), else HOME/.config; empty when neither gives
// an absolute path, and then nothing is read or written.
std::string settingsPath();

// Reads the file; anything wrong with it gives the defaults and a trace line.
Settings readSettings(const std::string& path);
// The file's text for these settings.
std::string settingsText(const Settings& settings);
// Parses a file's text into `out`; on a damaged text answers false, leaves `out` as it
// was and says why in `problem`.
bool parseSettings(const std::string& text, Settings* out, std::string* problem);

// Writes `key` ("fullscreen", "mute" or "calm") with its value from `settings`, or every
// key when `key` is null, into the file: the file as it is now (another instance of the
// game may have changed it) with that key's line changed, every other line kept. A file
// that cannot be read as settings is first kept aside as <path>.bad (with a trace line),
// then replaced by `settings` whole. The file is written
// whole or not at all: a temporary file in the same folder, then a rename over the old
// one; temporaries an interrupted write left there are removed first. Makes the folder
// when missing. False, with a trace line, when it cannot; nothing else is touched.
bool writeSettings(const std::string& path, const Settings& settings, const char* key = nullptr);
