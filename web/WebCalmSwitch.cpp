// The page's "calm colours" switch: the same setting that C toggles in the game, and the
// page's remembered choice, set before the first frame; on a touch screen, which has no
// C key, the title's hint names the page's button instead.
#include "game/CalmMode.h"

#include <emscripten/emscripten.h>

extern "C" EMSCRIPTEN_KEEPALIVE void tq_toggle_calm() {
    toggleCalmMode();
}

extern "C" EMSCRIPTEN_KEEPALIVE void tq_set_calm(int on) {
    setCalmMode(on != 0);
}

extern "C" EMSCRIPTEN_KEEPALIVE int tq_calm() {
    return calmMode() ? 1 : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE void tq_calm_hint_names_button() {
    setCalmHintNamesButton(true);
}
