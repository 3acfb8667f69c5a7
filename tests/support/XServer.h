#pragma once

#include <functional>
#include <string>

namespace sf {
class Window;
}

// Talking to the X server directly: input that really goes through the server, for
// tests that need the window's own event path rather than a synthetic sf::Event, and
// what the server shows. Each call uses a private connection to $DISPLAY and returns
// once the server has processed the request; an event itself reaches the window at its
// next poll, so run frames until it shows (bounded).

// Gives the window the keyboard focus and moves the pointer into it, once it is
// viewable. `pump` runs between attempts so the window can take its map events (pass
// one frame of the loop). False if it never became viewable or there is no display.
bool focusWindow(sf::Window& window, const std::function<void()>& pump);

// Presses or releases the key with this X keysym (e.g. XK_z) through XTest.
bool sendKeyThroughX(unsigned long keysym, bool press);

// Asks the window to close the way a window manager does: a WM_DELETE_WINDOW client
// message, which SFML turns into its Closed event.
bool requestWindowClose(sf::Window& window);

// WM_NAME of the window as the X server holds it; empty when it has none. SFML does not
// flush after every request, so poll the window (run a frame) after changing it.
std::string windowTitleOnServer(sf::Window& window);

// The colour the X server shows at (x, y) of the window, top-left origin, as 0xRRGGBB;
// -1 when it cannot be read. This is what the player sees after presentation, unlike a
// read of GL's own buffers.
long windowPixelOnServer(sf::Window& window, int x, int y);
