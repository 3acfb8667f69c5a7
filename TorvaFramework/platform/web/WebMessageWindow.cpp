// The web's message window: a dialog of the page over the canvas, with the caption, the
// text and an OK button (web/tarvik.js, showGameMessage). A page cannot stop and wait for
// the player, so the call returns at once and the game goes on, as it does on the
// desktop once the message is dismissed.
#include "TorvaFramework/Platform.h"

#include <emscripten/emscripten.h>

namespace {
// JavaScript, not C++: kept as written.
// clang-format off
EM_JS(void, showPageMessage, (const char* text, const char* caption), {
    if (typeof showGameMessage == 'function')
        showGameMessage(UTF8ToString(caption), UTF8ToString(text));
});
// clang-format on
} // namespace

void showMessageWindow(const std::string& text, const std::string& caption, Torva::Window*) {
    showPageMessage(text.c_str(), caption.c_str());
}
