/*
 * Shows a message in a small window of its own and blocks the caller until the user dismisses it.
 * The text is first laid out to the screen's size, then a loop handles events and redraws the box
 * with fixed-function OpenGL until a key, the button or the title bar ends it. The box has its own
 * GL context, so a desktop parent's context is made current again at the end.
 */
#include "TorvaFramework/Platform.h"

#include "DesktopWindow.h"
#include "DisplayConnection.h"
#include "TorvaFramework/MessageLayout.h"

#include <SFML/OpenGL.hpp>
#include <SFML/System/Sleep.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Window.hpp>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Each vertex takes 16 bytes, of which only the first two floats, x and y, are read. The colour is
// the one set last with glColor3f, and the matrix is pushed and popped so that one text does not
// shift the next.
void drawText(const std::string& text, float x, float y) {
    std::vector<char> buffer;
    const int quads = messageTextQuads(text, buffer);
    glPushMatrix();
    glTranslatef(x, y, 0);
    glScalef(kMessageScale, kMessageScale, 1);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 16, buffer.data());
    glDrawArrays(GL_QUADS, 0, quads * 4);
    glDisableClientState(GL_VERTEX_ARRAY);
    glPopMatrix();
}

} // namespace

void showMessageWindow(const std::string& text, const std::string& caption, Torva::Window* parent) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return;
    // A display that does not answer would abort the window library; the text is on
    // standard error already.
    const DisplayConnection connection;
    if (!connection.ok())
        return;
    // The box fits the screen whatever the text: X sizes are 16-bit, and a box wider than
    // that is never mapped, leaving showMessage waiting forever.
    const sf::VideoMode screen = sf::VideoMode::getDesktopMode();
    const MessageLayout layout =
        layoutMessage(text, static_cast<int>(screen.width), static_cast<int>(screen.height));
    std::string shown;
    for (std::size_t i = 0; i < layout.lines.size(); ++i)
        shown += (i ? "\n" : "") + layout.lines[i];
    const int w = layout.width;
    const int h = layout.height;
    const int bx = layout.buttonX;
    const int by = layout.buttonY;
    constexpr int kButtonW = kMessageButtonWidth;
    constexpr int kButtonH = kMessageButtonHeight;
    constexpr int kMargin = kMessageMargin;

    sf::Window box(sf::VideoMode(static_cast<unsigned>(w), static_cast<unsigned>(h)), caption,
                   sf::Style::Titlebar | sf::Style::Close);
    box.setActive(true);
    bool open = true;
    while (open && box.isOpen()) {
        sf::Event event;
        while (box.pollEvent(event)) {
            // Closing only clears the flag: the remaining events are still read and the box is
            // drawn once more before the loop ends.
            if (event.type == sf::Event::Closed)
                open = false;
            if (event.type == sf::Event::KeyPressed &&
                (event.key.code == sf::Keyboard::Enter || event.key.code == sf::Keyboard::Space ||
                 event.key.code == sf::Keyboard::Escape))
                open = false;
            if (event.type == sf::Event::MouseButtonReleased && event.mouseButton.x >= bx &&
                event.mouseButton.x < bx + kButtonW && event.mouseButton.y >= by &&
                event.mouseButton.y < by + kButtonH)
                open = false;
        }
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, w, h);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // One unit is one pixel with y growing downwards, as in SFML's mouse positions, so the
        // button is drawn and hit-tested with the same bx and by.
        glOrtho(0, w, h, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0.93f, 0.93f, 0.93f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor3f(0.1f, 0.1f, 0.1f);
        drawText(shown, kMargin, kMargin);
        glColor3f(0.75f, 0.75f, 0.8f);
        glRectf(bx, by, bx + kButtonW, by + kButtonH);
        glColor3f(0.1f, 0.1f, 0.1f);
        drawText("OK", bx + kButtonW / 2 - 9, by + 7);
        box.display();
        // Keeps the redraws to about 60 a second at most, so waiting does not occupy a processor
        // core.
        sf::sleep(sf::milliseconds(16));
    }
    box.close();
    if (auto* desktop = dynamic_cast<Torva::DesktopWindow*>(parent))
        desktop->activate();
}
