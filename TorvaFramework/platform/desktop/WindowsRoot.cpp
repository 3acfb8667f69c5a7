#include "WindowsRoot.h"

#include "DesktopWindow.h"
#include "TorvaFramework/FrameSteps.h"
#include "TorvaFramework/GlVersion.h"
#include "TorvaFramework/InputHub.h"
#include "TorvaFramework/MessageBox.h"
#include "TorvaFramework/Program.h"
#include "TorvaFramework/Scene.h"
#include "TorvaFramework/render/GL.h"
#include "TorvaFramework/render/Renderer.h"

#include <SFML/Window/Event.hpp>
#include <SFML/Window/Window.hpp>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>

namespace {

struct KeyMapping {
    sf::Keyboard::Key first;
    sf::Keyboard::Key last;
    int code; // code of `first`; the range counts up from it
};

// Ranges of SFML keys and the code of their first key. Keys not listed map to 0
// (LAlt, RAlt, Menu, Equal, Dash and the unknown key among them).
const KeyMapping kKeyMappings[] = {
    {sf::Keyboard::A, sf::Keyboard::Z, 65},
    {sf::Keyboard::Num0, sf::Keyboard::Num9, 48},
    {sf::Keyboard::Numpad0, sf::Keyboard::Numpad9, 96},
    {sf::Keyboard::F1, sf::Keyboard::F15, 112},
    {sf::Keyboard::Left, sf::Keyboard::Left, 37},
    {sf::Keyboard::Up, sf::Keyboard::Up, 38},
    {sf::Keyboard::Right, sf::Keyboard::Right, 39},
    {sf::Keyboard::Down, sf::Keyboard::Down, 40},
    {sf::Keyboard::Backspace, sf::Keyboard::Backspace, 8},
    {sf::Keyboard::Tab, sf::Keyboard::Tab, 9},
    {sf::Keyboard::Enter, sf::Keyboard::Enter, 13},
    {sf::Keyboard::Pause, sf::Keyboard::Pause, 19},
    {sf::Keyboard::Escape, sf::Keyboard::Escape, 27},
    {sf::Keyboard::Space, sf::Keyboard::Space, 32},
    {sf::Keyboard::PageUp, sf::Keyboard::PageUp, 33},
    {sf::Keyboard::PageDown, sf::Keyboard::PageDown, 34},
    {sf::Keyboard::End, sf::Keyboard::End, 35},
    {sf::Keyboard::Home, sf::Keyboard::Home, 36},
    {sf::Keyboard::Insert, sf::Keyboard::Insert, 45},
    {sf::Keyboard::Delete, sf::Keyboard::Delete, 46},
    {sf::Keyboard::LSystem, sf::Keyboard::LSystem, 91},
    {sf::Keyboard::RSystem, sf::Keyboard::RSystem, 92},
    {sf::Keyboard::Multiply, sf::Keyboard::Multiply, 106},
    {sf::Keyboard::Add, sf::Keyboard::Add, 107},
    {sf::Keyboard::Subtract, sf::Keyboard::Subtract, 109},
    {sf::Keyboard::Divide, sf::Keyboard::Divide, 111},
    {sf::Keyboard::LShift, sf::Keyboard::LShift, 160},
    {sf::Keyboard::RShift, sf::Keyboard::RShift, 161},
    {sf::Keyboard::LControl, sf::Keyboard::LControl, 162},
    {sf::Keyboard::RControl, sf::Keyboard::RControl, 163},
    {sf::Keyboard::Semicolon, sf::Keyboard::Semicolon, 186},
    {sf::Keyboard::Comma, sf::Keyboard::Comma, 188},
    {sf::Keyboard::Period, sf::Keyboard::Period, 190},
    {sf::Keyboard::Slash, sf::Keyboard::Slash, 191},
    {sf::Keyboard::Tilde, sf::Keyboard::Tilde, 192},
    {sf::Keyboard::LBracket, sf::Keyboard::LBracket, 219},
    {sf::Keyboard::Backslash, sf::Keyboard::Backslash, 220},
    {sf::Keyboard::RBracket, sf::Keyboard::RBracket, 221},
    {sf::Keyboard::Quote, sf::Keyboard::Quote, 222},
};

} // namespace

int Torva::translateKey(int sfmlKey) {
    for (const KeyMapping& m : kKeyMappings) {
        if (sfmlKey >= m.first && sfmlKey <= m.last)
            return m.code + (sfmlKey - m.first);
    }
    return 0;
}

int WindowsRoot::run(Torva::Program* p) {
    start(p);
    while (frame()) {
    }
    return 0;
}

void WindowsRoot::start(Torva::Program* p) {
#ifdef __GLIBC__
    // glibc raises its mmap threshold to the size of each large block freed, and its trim
    // threshold to twice that; once the decoded sheet (4 MiB) has gone to the driver,
    // every later block below that size comes from the heap and its pages stay with the
    // process when it is freed (about 8 MiB over a whole game). Setting the threshold to
    // glibc's own starting value keeps it there.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    program = p;
    auto made = std::make_unique<Torva::DesktopWindow>(
        Torva::kFirstWindowSize.width, Torva::kFirstWindowSize.height, Torva::kFirstWindowTitle);
    madeWindow = made.get();
    program->window = std::move(made);
    setMessageParentWindow(program->window.get());

    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (parseGlVersion(version) < kMinimumGlVersion) {
        Torva::tellGraphicsRefused();
        std::exit(0);
    }

    Torva::startProgram(*program, [] {
        glewInit();
        // The desktop's GL 2 still draws through the fixed-function arrays and texturing.
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnable(GL_TEXTURE_2D);
    });

    if (Torva::DesktopWindow* window = ownWindow())
        window->native().setKeyRepeatEnabled(false);
}

Torva::DesktopWindow* WindowsRoot::ownWindow() const {
    // Made by start(); only a Program that threw its window away has another or none.
    return program && program->window.get() == madeWindow ? madeWindow : nullptr;
}

bool WindowsRoot::frame() {
    if (!Torva::hasRenderer(*program, "Torva-WindowsRoot"))
        return false;

    Torva::DesktopWindow* window = ownWindow();
    if (!window)
        return false;
    sf::Event event;
    while (window->native().pollEvent(event)) {
        if (event.type == sf::Event::KeyPressed || event.type == sf::Event::KeyReleased) {
            const int code = Torva::translateKey(event.key.code);
            const bool down = event.type == sf::Event::KeyPressed;
            if (down && keyPressListener)
                keyPressListener(code, event.key.alt);
            if (Torva::KeyboardInput* keyboard = Torva::initialisedKeyboard(program)) {
                if (keyListener)
                    keyListener(code, down);
                keyboard->handleKeyEvent(code, down);
            }
        } else if (event.type == sf::Event::Closed) {
            window->close();
        } else if (event.type == sf::Event::Resized && program->renderer) {
            // Only fullscreen changes the size (the window has no resize frame); the
            // picture is fitted to whatever size the window really has.
            program->renderer->width = static_cast<int>(event.size.width);
            program->renderer->height = static_cast<int>(event.size.height);
        }
    }

    if (!window->isOpen()) {
        Torva::finishProgram(*program);
        return false;
    }

    Torva::runFrame(*program);
    return true;
}
