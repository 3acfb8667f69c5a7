#pragma once

// A connection to the X display named by $DISPLAY, opened before any window is asked of
// the window library: that library aborts the process when it cannot reach the display,
// so whoever needs a window asks here first and can say plainly that there is none.
// Held while windows are in use, it also keeps a server that resets when its last client
// leaves (Xvfb, as xvfb-run starts it) from resetting between this check and the
// library's own connection.
class DisplayConnection {
  public:
    DisplayConnection();
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;

    // Whether a display answered.
    bool ok() const { return display != nullptr; }

  private:
    void* display = nullptr; // the Xlib Display, kept out of this header
};
