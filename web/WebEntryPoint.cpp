// The web's process entry: the page has loaded the program and its data. The root
// starts the game and hands its frames to the browser; main returns, and the program
// lives on in the page, with the browser's game pads as its pad.
//
// A page that sets Module.holdStart (the replay page of the browser tests) starts the
// game itself later, through its own entry.
#include "TorvaFramework/InputHub.h"
#include "TorvaFramework/PadInput.h"
#include "TorvaFramework/Program.h"
#include "TorvaFramework/platform/web/WebRoot.h"
#include "WebPadSource.h"
#include "game/Assets.h"

#include <emscripten/emscripten.h>

#include <memory>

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
    Torva::Program* program = getProgram();
    root.run(program);
    // The browser's game pads play as the desktop's do: the same pad input and the same
    // rule (dead zone, d-pad, Z button), over the browser's readings. In place from the
    // second frame on; the first has gone by in run.
    if (program->input && program->input->gamepad) {
        auto pad = std::make_unique<PadInput>(std::make_unique<WebPadSource>(),
                                              program->input->keyboard.get());
        pad->initialized = program->input->gamepad->isInitialized();
        program->input->gamepad = std::move(pad);
    }
    return 0;
}
