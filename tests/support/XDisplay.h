#pragma once

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace Torva {
class Window;
}

// Talking to the X server directly, for tests that send input through the server or read
// what it shows. Such a test starts a PrivateDisplay first: nothing else that runs at the
// same time can then take the keyboard focus, cover its window or see its keys.
//
// Every call below uses a connection of its own to this process's display ($DISPLAY)
// and returns once the server has processed the request; an event itself reaches a
// window of this process at its next poll, so run frames until it shows (bounded).

// A private X server (Xvfb) that is this process's display, and its children's, while it
// lives; the previous $DISPLAY comes back when it goes. Make it before the process opens
// any window: SFML keeps its first connection for the rest of the process. The server
// ends by itself once its last client has gone, which may be at this process's exit.
class PrivateDisplay {
  public:
    // `screen` as Xvfb takes it: width x height x depth.
    explicit PrivateDisplay(const char* screen = "1280x1024x24");
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;
    bool ok() const { return !name.empty(); }
    std::string name; // e.g. ":42"

  private:
    pid_t server = -1;
    void* hold = nullptr; // a connection of our own, so children may come and go
    bool hadPrevious = false;
    std::string previous;
};

// A program started in the background on this process's display; killed if still
// running when the object goes. Its standard output goes to `outputFile`, or nowhere
// when empty.
class Child {
  public:
    Child(const std::string& program, const std::string& workingDir,
          const std::vector<std::string>& arguments = {}, const std::string& outputFile = "");
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    // Waits up to `seconds` for the exit; the status, or -1 when it did not end.
    int waitForExit(double seconds);
    pid_t pid = -1;
};

// The X window id of a window of this process (the desktop root's windows).
unsigned long windowIdOf(Torva::Window& window);

// The window titled `title` (its WM_NAME), waiting up to `seconds` for it; 0 if none.
unsigned long findWindowByTitle(const std::string& title, double seconds = 0);
// WM_NAME of the window; empty when it has none. SFML does not flush after every
// request, so poll a window of this process (run a frame) after changing it.
std::string windowTitle(unsigned long window);
// Size of the window; false if it is gone.
bool windowSize(unsigned long window, int* width, int* height);

// Gives the window the keyboard focus and moves the pointer into it once it is viewable
// (waiting a few seconds at most); false if it never became viewable.
bool focusWindow(unsigned long window);
// The same for a window of this process: `pump` runs between the looks, so the window
// takes its map events (pass one frame of the loop).
bool focusWindow(Torva::Window& window, const std::function<void()>& pump);

// Presses or releases the key with this X keysym (e.g. XK_z) through XTest.
bool sendKey(unsigned long keysym, bool press);
// The same by the keysym's name, e.g. "z" or "Left".
bool sendKey(const char* keysymName, bool press);
// A left click at (x, y) of the window, top-left origin, through XTest.
bool clickWindowAt(unsigned long window, int x, int y);
// Asks the window to close the way a window manager does: a WM_DELETE_WINDOW client
// message, which SFML turns into its Closed event.
bool closeWindow(unsigned long window);

// The server's key auto-repeat: delay before the first repeat and the interval between
// repeats, in milliseconds.
struct AutoRepeat {
    unsigned delayMs;
    unsigned intervalMs;
};
bool getAutoRepeat(AutoRepeat* out);
bool setAutoRepeat(const AutoRepeat& rate);

// What the server shows of the window, unlike a read of GL's own buffers: 0xRRGGBB
// pixels of the region (x, y, w, h), row by row; empty when it cannot be read.
std::vector<unsigned long> grabWindow(unsigned long window, int x, int y, int w, int h);
// How many pixels of the whole window show this colour (0xRRGGBB); -1 if it cannot be read.
long countWindowPixels(unsigned long window, unsigned long colour);
