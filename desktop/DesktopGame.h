#pragma once

#include "LaunchOptions.h"
#include "Settings.h"
#include "TorvaFramework/PadSource.h"
#include "TorvaFramework/platform/desktop/WindowsRoot.h"

#include <memory>
#include <string>
#include <vector>

namespace Torva {
class Program;
}

// The game as a desktop program: reads the command line, finds the data folder, starts
// with the remembered settings (and the command line on top), and runs the framework
// root with the desktop's own keys: F11 and Alt+Enter for fullscreen, M for sound, S for
// the scale (whole steps or filling the screen). A
// game pad plays through the game-pad input method. A setting the player changes while
// playing (those keys, and C for calm colours) is written to the settings file at once.
class DesktopGame {
  public:
    // The exit status: 0 after playing, --help or --version; 1 when there is no data
    // folder; 2 for an option it does not know.
    int run(const std::vector<std::string>& arguments);

    // Where pad readings come from; the real joysticks unless a test sets its own
    // before run.
    std::unique_ptr<PadSource> padSource;

  private:
    void play(Torva::Program* program);
    void setFullscreen(bool on);
    void toggleMute();
    void toggleFill();
    void onKeyPress(int code, bool alt);
    // Writes the settings file when the player changed one since the last look.
    void rememberChanges();

    WindowsRoot root;
    Torva::Program* program = nullptr;
    std::string settingsFile;
    Settings remembered; // what the file holds
    Settings shown;      // what the game is doing now
};
