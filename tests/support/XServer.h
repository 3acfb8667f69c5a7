#pragma once

#include <functional>
#include <string>

namespace Torva {
class Window;
}

// Talking to the X server directly: input that really goes through the server, for
// tests that need the window's own event path rather than a key handed to the keyboard, and
// what the server shows. Each call uses a private connection to $DISPLAY and returns
// once the server has processed the request; an event itself reaches the window at its
// next poll, so run frames until it shows (bounded). Keep a window open while using
// them: the server resets, forgetting any setting, when its last client goes.

// Whether the window still has the keyboard focus. SFML gives every new window the
// focus, so another test opening a window takes it away; a test that sends keys checks
// this afterwards and runs again when its keys may have gone elsewhere.
bool hasFocus(Torva::Window& window);
bool hasFocusById(unsigned long window);

// Keyboard focus is one per display, and tests run side by side on the same display:
// a test that focuses a window and sends keys holds this lock for its whole run so that
// two such tests never steal each other's focus. Blocks until the lock is free.
class XInputLock {
  public:
    XInputLock();
    ~XInputLock();
    XInputLock(const XInputLock&) = delete;
    XInputLock& operator=(const XInputLock&) = delete;

  private:
    int fd;
};

// Keeps one connection to the display open for its lifetime. The server resets when its
// last client goes, and a client connecting during that reset is refused; a test that
// starts a child process which opens a window holds one of these meanwhile. Tries a few
// times if the server is just resetting.
class XServerHold {
  public:
    XServerHold();
    ~XServerHold();
    XServerHold(const XServerHold&) = delete;
    XServerHold& operator=(const XServerHold&) = delete;
    bool connected() const { return display != nullptr; }

  private:
    void* display;
};

// Gives the window the keyboard focus and moves the pointer into it, once it is
// viewable. `pump` runs between attempts so the window can take its map events (pass
// one frame of the loop). False if it never became viewable or there is no display.
bool focusWindow(Torva::Window& window, const std::function<void()>& pump);

// The top-level window whose WM_NAME is `title`, or 0. For windows the test does not
// hold a Torva::Window of, such as a message box shown by a child process.
unsigned long findWindowByTitle(const std::string& title);
// Gives that window the keyboard focus; false if it is not viewable.
bool focusWindowById(unsigned long window);
// Size of that window; false if it is gone.
bool windowSizeById(unsigned long window, int* w, int* h);
// Moves it so its top-left corner is at (x, y) of the screen and raises it, so that
// other tests' windows, which open in the middle of the display, do not cover it.
bool moveWindowById(unsigned long window, int x, int y);
// A left click at (x, y) of the window, top-left origin, through XTest.
bool clickWindowAt(unsigned long window, int x, int y);
// How many pixels of the window show this colour (0xRRGGBB); -1 if it cannot be read.
long countWindowPixels(unsigned long window, long colour);

// Presses or releases the key with this X keysym (e.g. XK_z) through XTest.
bool sendKeyThroughX(unsigned long keysym, bool press);

// The server's key auto-repeat: delay before the first repeat and the interval between
// repeats, in milliseconds. Tests that hold a key shorten it so that repeats show up
// within a few frames, and put the old values back afterwards.
struct AutoRepeat {
    unsigned delayMs;
    unsigned intervalMs;
};
bool getAutoRepeat(AutoRepeat* out);
bool setAutoRepeat(const AutoRepeat& rate);

// Asks the window to close the way a window manager does: a WM_DELETE_WINDOW client
// message, which SFML turns into its Closed event.
bool requestWindowClose(Torva::Window& window);

// WM_NAME of the window as the X server holds it; empty when it has none. SFML does not
// flush after every request, so poll the window (run a frame) after changing it.
std::string windowTitleOnServer(Torva::Window& window);

// The colour the X server shows at (x, y) of the window, top-left origin, as 0xRRGGBB;
// -1 when it cannot be read. This is what the player sees after presentation, unlike a
// read of GL's own buffers.
long windowPixelOnServer(Torva::Window& window, int x, int y);
