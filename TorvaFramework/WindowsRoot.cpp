/*
 * Runs a Program in one SFML window with an OpenGL context. start makes the window, sets the GL
 * state, begins the Program and draws a first frame; frame then takes events, input, update,
 * render and display in turn until the window is closed or no renderer is found. Both work on the
 * stored program pointer, so start must come before frame.
 */
#include "WindowsRoot.h"

#include "GlVersion.h"
#include "InputHub.h"
#include "MessageBox.h"
#include "Program.h"
#include "Scene.h"
#include "render/GL.h"
#include "render/Renderer.h"

#include <SFML/Window.hpp>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr unsigned kWindowWidth = 960;
constexpr unsigned kWindowHeight = 640;

// Gives null while the Program has no input hub, no keyboard or an uninitialised one, so callers
// simply skip their key handling then.
Torva::KeyboardInput* initialisedKeyboard(Torva::Program* program) {
    if (!program->input || !program->input->keyboard)
        return nullptr;
    Torva::KeyboardInput* keyboard = program->input->keyboard.get();
    return keyboard->isInitialized() ? keyboard : nullptr;
}

} // namespace

int WindowsRoot::run(Torva::Program* p) {
    start(p);
    while (frame()) {
    }
    return 0;
}

void WindowsRoot::start(Torva::Program* p) {
    program = p;
    // SFML treats these settings as a wish and may deliver another context, hence the version
    // check below.
    const sf::ContextSettings context(0, 0, 0, 2, 0);
    program->window = std::make_unique<sf::Window>(sf::VideoMode(kWindowWidth, kWindowHeight, 32),
                                                   "Vadidu", sf::Style::Close, context);
    setMessageParentWindow(program->window.get());

    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (parseGlVersion(version) < kMinimumGlVersion) {
        showMessage("This game requires a graphics card with OpenGL 2.0 or later. Sadly, yours "
                    "doesn't.\n\nBoohoo.",
                    "Torva Framework");
        std::exit(0);
    }

    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glFlush();
    // Needs a current GL context, which creating the window has provided.
    glewInit();

    const sf::Vector2u size = program->window->getSize();
    glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
    glEnable(GL_SCISSOR_TEST);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // Weights the new colour by its alpha: white at alpha 0.5 over black gives mid grey.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    program->begin();

    // The first frame polls no events.
    if (program->input)
        program->input->updateAll();
    program->update();
    if (program->renderer)
        program->renderer->resetView();
    program->render();
    program->window->display();

    // From here on a held key sends one KeyPressed instead of a stream of them.
    program->window->setKeyRepeatEnabled(false);
}

bool WindowsRoot::frame() {
    if (!program->renderer) {
        std::printf("FATAL %s:%i -- %s\n", "Torva-WindowsRoot", 74,
                    "Program has no Renderer! ... Dying.");
        return false;
    }

    sf::Window& window = *program->window;
    sf::Event event;
    while (window.pollEvent(event)) {
        if (event.type == sf::Event::KeyPressed || event.type == sf::Event::KeyReleased) {
            if (Torva::KeyboardInput* keyboard = initialisedKeyboard(program))
                keyboard->handleKeyEvent(event);
        } else if (event.type == sf::Event::Closed) {
            window.close();
        }
    }

    // A closed window gets no further update or drawing: the current scene ends first, then the
    // Program.
    if (!window.isOpen()) {
        setMessageParentWindow(nullptr);
        if (program->currentScene)
            program->currentScene->end();
        program->end();
        return false;
    }

    // Follows the event loop and precedes update, so that update works with the keys that just
    // arrived.
    if (program->input)
        program->input->updateAll();
    program->update();
    program->renderer->resetView();
    program->render();
    window.display();

    // Comes last, so that update and render have run before the keyboard closes its frame.
    if (Torva::KeyboardInput* keyboard = initialisedKeyboard(program))
        keyboard->endFrame();
    return true;
}
