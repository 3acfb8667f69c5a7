// The page's "calm colours" switch: the same setting that C toggles in the game.
#include "game/CalmMode.h"

#include <emscripten/emscripten.h>

extern "C" EMSCRIPTEN_KEEPALIVE void tq_toggle_calm() {
    toggleCalmMode();
}

extern "C" EMSCRIPTEN_KEEPALIVE int tq_calm() {
    return calmMode() ? 1 : 0;
}
