// The page's replay entry, the web's tarvik-replay: runs the real game from a script of
// key events, stepping frames itself (several per browser refresh, unpaced) and printing
// the same "replay:" lines as the desktop runner. The browser tests compare the two.
// Shots are a desktop matter and are skipped here.
//
// The page sets Module.holdStart, then calls Module.ccall('tq_replay', ...) with the
// script's text; Module.onReplayDone(frames) is called when the last frame has run.
#include "ReplayObserver.h"
#include "ReplayScript.h"

#include "TorvaFramework/InputHub.h"
#include "TorvaFramework/KeyboardInput.h"
#include "TorvaFramework/MessageBox.h"
#include "TorvaFramework/Program.h"
#include "WebRoot.h"
#include "game/GameClock.h"
#include "game/RandomSeed.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <string>

namespace {

// Enough to finish a whole game in a few seconds without keeping the page from
// handling its own events between batches.
constexpr int kFramesPerRefresh = 30;

struct Replay {
    ReplayScript script;
    WebRoot root;
    ReplayObserver observer;
    int frame = 1;
};

Replay* g_replay = nullptr;

// JavaScript, not C++: kept as written.
// clang-format off
EM_JS(void, tellPageReplayDone, (int frames), {
    if (Module['onReplayDone'])
        Module['onReplayDone'](frames);
});
// clang-format on

void finish(int frames) {
    std::fflush(stdout);
    tellPageReplayDone(frames);
}

void step(void*) {
    Replay& r = *g_replay;
    Torva::Program& program = *r.root.program;
    for (int n = 0; n < kFramesPerRefresh; ++n, ++r.frame) {
        if (r.frame > r.script.frames) {
            emscripten_cancel_main_loop();
            finish(r.script.frames);
            return;
        }
        auto [first, last] = r.script.events.equal_range(r.frame);
        for (auto it = first; it != last; ++it) {
            if (program.input && program.input->keyboard)
                program.input->keyboard->handleKeyEvent(it->second.code, it->second.down);
        }
        if (!r.root.frame()) {
            emscripten_cancel_main_loop();
            finish(r.frame - 1);
            return;
        }
        r.observer.look(program, r.frame);
    }
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE int tq_replay(const char* text) {
    if (g_replay)
        return 0;
    g_replay = new Replay;
    std::string error;
    if (!parseReplayScript(text ? text : "", g_replay->script, error)) {
        std::fprintf(stderr, "replay script:%s\n", error.c_str());
        return 0;
    }
    const unsigned seed = g_replay->script.seed;
    const int hour = g_replay->script.hour;
    setSeedSource([seed] { return seed; });
    setHourSource([hour] { return hour; });
    // Nobody is there to dismiss a message; showMessage has written it to the console.
    setMessagePresenter([](const std::string&, const std::string&) {});

    Torva::Program& program = *getProgram();
    if (!g_replay->root.start(&program))
        return 0;
    program.window->setFramerateLimit(0);
    g_replay->observer.look(program, 0);
    emscripten_set_main_loop_arg(step, nullptr, 0, EM_FALSE);
    return 1;
}
