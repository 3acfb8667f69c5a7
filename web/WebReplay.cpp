// The page's replay entry, the web's tarvik-replay: runs the real game from a script of
// key events, stepping frames itself (several per browser refresh, unpaced) and printing
// the same "replay:" lines as the desktop runner. The browser tests compare the two.
// Shots are a desktop matter and are skipped here.
//
// The page sets Module.holdStart, then calls Module.ccall('tq_replay', ...) with the
// script's text; Module.onReplayDone(frames) is called when the last frame has run.
#include "replay/ReplayObserver.h"
#include "replay/ReplayScript.h"
#include "replay/ScriptKeys.h"
#include "replay/UnwatchedStart.h"

#include "TorvaFramework/platform/web/WebRoot.h"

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
        deliverScriptKeys(r.script, r.frame, program);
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
    holdClock(g_replay->script.seed, g_replay->script.hour);
    Torva::Program* program = startUnwatched(g_replay->root);
    if (!program)
        return 0;
    g_replay->observer.look(*program, 0);
    emscripten_set_main_loop_arg(step, nullptr, 0, EM_FALSE);
    return 1;
}
