/*
 * Wraps a single SFML window, created in the constructor together with its OpenGL context, and
 * forwards the calls to it. The window pointer is used unchecked because construction always sets
 * it.
 */
#include "DesktopWindow.h"

#include <SFML/Window/VideoMode.hpp>
#include <SFML/Window/Window.hpp>

namespace Torva {

DesktopWindow::DesktopWindow(unsigned width, unsigned height, const std::string& title) {
    // No depth buffer, stencil buffer or antialiasing is requested, only an OpenGL 2.0 context.
    const sf::ContextSettings context(0, 0, 0, 2, 0);
    window = std::make_unique<sf::Window>(sf::VideoMode(width, height, 32), title, sf::Style::Close,
                                          context);
}

DesktopWindow::~DesktopWindow() = default;

void DesktopWindow::setFramerateLimit(unsigned framesPerSecond) {
    // Kept here as well, since SFML offers no way to read the limit back.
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
    // The mode is asked for on each call, so a desktop resolution changed since the window was
    // made is respected.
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

} // namespace Torva
