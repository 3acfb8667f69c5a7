#include "TorvaFramework/Platform.h"

#include <emscripten/emscripten.h>

namespace {

// The page sets Module.lateResourcesArrived once the sounds' package is unpacked into
// res/ (web/tarvik.js); a page that never fetches them leaves the game silent.
// JavaScript, not C++: kept as written.
// clang-format off
EM_JS(int, pageSaysLateResourcesArrived, (), {
    return Module['lateResourcesArrived'] ? 1 : 0;
});
// clang-format on

} // namespace

bool Torva::lateResourcesArrived() {
    return pageSaysLateResourcesArrived() != 0;
}
