#include "DesktopWindow.h"

#include <SFML/Window/VideoMode.hpp>
#include <SFML/Window/Window.hpp>
// After SFML: Xlib defines macros (None, Status) that SFML's own names would meet.
#include <X11/Xlib.h>

namespace {

// Asks the window manager (any that follows the EWMH rules) to put the window in or out
// of its fullscreen state. Without a window manager nobody hears it, and the size and
// position set beside it are what counts.
void askFullscreenState(sf::WindowHandle handle, bool on) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = handle;
    event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = on ? 1 : 0; // _NET_WM_STATE_ADD or _REMOVE
    event.xclient.data.l[1] =
        static_cast<long>(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
    event.xclient.data.l[3] = 1; // asked by an ordinary application
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
    XCloseDisplay(display);
}

} // namespace

namespace Torva {

DesktopWindow::DesktopWindow(unsigned width, unsigned height, const std::string& title) {
    const sf::ContextSettings context(0, 0, 0, 2, 0);
    window = std::make_unique<sf::Window>(sf::VideoMode(width, height, 32), title, sf::Style::Close,
                                          context);
}

DesktopWindow::~DesktopWindow() = default;

void DesktopWindow::setFramerateLimit(unsigned framesPerSecond) {
    limit = framesPerSecond;
    window->setFramerateLimit(framesPerSecond);
}

void DesktopWindow::setTitle(const std::string& title) {
    window->setTitle(title);
}

void DesktopWindow::setSize(unsigned width, unsigned height) {
    window->setSize(sf::Vector2u(width, height));
}

WindowSize DesktopWindow::size() const {
    const sf::Vector2u s = window->getSize();
    return {s.x, s.y};
}

void DesktopWindow::setPosition(int x, int y) {
    window->setPosition(sf::Vector2i(x, y));
}

void DesktopWindow::centre() {
    const sf::Vector2u s = window->getSize();
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    const WindowPosition at = centredPosition(s.x, s.y, desktop.width, desktop.height);
    window->setPosition(sf::Vector2i(at.x, at.y));
}

void DesktopWindow::display() {
    window->display();
}

void DesktopWindow::close() {
    window->close();
}

bool DesktopWindow::isOpen() const {
    return window->isOpen();
}

void DesktopWindow::activate() {
    window->setActive(true);
}

void DesktopWindow::setFullscreen(bool on) {
    if (on == fullscreen)
        return;
    fullscreen = on;
    if (on) {
        windowed = size();
        const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
        // The size first: SFML keeps a window without a resize frame at its size through
        // the size hints, which setSize moves along.
        window->setSize(sf::Vector2u(desktop.width, desktop.height));
        window->setPosition(sf::Vector2i(0, 0));
        askFullscreenState(window->getSystemHandle(), true);
    } else {
        askFullscreenState(window->getSystemHandle(), false);
        window->setSize(sf::Vector2u(windowed.width, windowed.height));
        centre();
    }
}

} // namespace Torva
