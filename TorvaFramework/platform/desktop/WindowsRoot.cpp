#include "WindowsRoot.h"

#include "DesktopWindow.h"
#include "SfmlKeys.h"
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
