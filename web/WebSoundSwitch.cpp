// The page's sound controls: all sound off and on (M and the page's button, as M on the
// desktop), and the pause of the sound while the tab is hidden.
#include "audio/SoundEngine.h"

#include <emscripten/emscripten.h>

#include <cstdio>

namespace {

// OpenAL's Web Audio context runs on while the tab is hidden and the game is frozen; it
// is suspended then, and resumed with the tab only when it was running before (a context
// still waiting for the player's first gesture keeps waiting).
// JavaScript, not C++: kept as written.
// clang-format off
EM_JS(void, pauseWebAudio, (int paused), {
    if (typeof AL == 'undefined' || !AL.currentCtx)
        return;
    var context = AL.currentCtx.audioCtx;
    if (paused) {
        if (context.state == 'running') {
            Module['audioPausedByPage'] = true;
            context.suspend();
        }
    } else if (Module['audioPausedByPage']) {
        Module['audioPausedByPage'] = false;
        context.resume();
    }
});
// clang-format on

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void tq_toggle_mute() {
    setmuted(!ismuted());
    std::printf("sound %s\n", ismuted() ? "off" : "on");
    std::fflush(stdout);
}

// The remembered choice, set before the first frame.
extern "C" EMSCRIPTEN_KEEPALIVE void tq_set_muted(int on) {
    setmuted(on != 0);
}

extern "C" EMSCRIPTEN_KEEPALIVE int tq_muted() {
    return ismuted() ? 1 : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE void tq_pause_audio(int paused) {
    pauseWebAudio(paused);
}
