// The web's process entry: the page has loaded the program and its data. The root
// starts the game and hands its frames to the browser; main returns, and the program
// lives on in the page.
//
// A page that sets Module.holdStart (the replay page of the browser tests) starts the
// game itself later, through its own entry.
#include "TorvaFramework/Program.h"
#include "TorvaFramework/platform/web/WebRoot.h"
#include "game/Assets.h"

#include <emscripten/emscripten.h>

namespace {

// JavaScript, not C++: kept as written.
// clang-format off
EM_JS(int, pageHoldsStart, (), { return Module['holdStart'] ? 1 : 0; });

// The page (and the benchmark) may count game frames and their cost.
EM_JS(void, reportFrame, (double workMs), {
    if (Module['onGameFrame'])
        Module['onGameFrame'](workMs);
});
// clang-format on

} // namespace

int main() {
    if (pageHoldsStart())
        return 0;
    static WebRoot root;
    root.frameListener = reportFrame;
    // The browser has no worker threads: this only lists the sounds, which are then read
    // as they are registered and their songs decoded between frames.
    prefetchAssets();
    root.run(getProgram());
    return 0;
}
