#include "DisplayConnection.h"

#include <X11/Xlib.h>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// A live but busy server may refuse a connection for a moment (while it resets, say);
// a few tries a tenth of a second apart tell that from a display that is not there.
constexpr int kTries = 5;

} // namespace

DisplayConnection::DisplayConnection() {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name)
        return;
    for (int i = 0; i < kTries && !display; ++i) {
        if (i > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        display = XOpenDisplay(nullptr);
    }
}

DisplayConnection::~DisplayConnection() {
    if (display)
        XCloseDisplay(static_cast<Display*>(display));
}
