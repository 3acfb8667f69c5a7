#pragma once

#include <functional>

namespace Torva {
class DesktopWindow;
class Program;
} // namespace Torva

// The desktop's framework root: creates the one window (a Torva::DesktopWindow) with
// its GL context, fixes the GL state, and drives the Program through begin, a first
// frame and the frame loop. It is the only place where the desktop's key events become
// framework key codes (SfmlKeys.h).
//
// run() is start() followed by frame() until it answers false; tests call the two
// halves themselves to run an exact number of frames.
class WindowsRoot {
  public:
    int run(Torva::Program* program);

    // Creation of the window, the GL check and set-up, begin and the first frame.
    // Ends the process (status 0) when the GL version is refused.
    void start(Torva::Program* program);
    // One iteration of the frame loop; false once the loop has finished.
    bool frame();

    Torva::Program* program = nullptr;
    // Told of every key event that the loop hands to the keyboard, as it hands it on
    // (framework code, down or up); the replay runner records a game with it.
    std::function<void(int code, bool down)> keyListener;
    // Told of every key that goes down (framework code, and whether Alt was held), before
    // the keyboard hears of it; the desktop game's own keys (fullscreen, mute) use it.
    std::function<void(int code, bool alt)> keyPressListener;

  private:
    // The window start() made, while the program still has it; none otherwise.
    Torva::DesktopWindow* ownWindow() const;

    Torva::DesktopWindow* madeWindow = nullptr;
};
