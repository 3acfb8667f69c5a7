#pragma once

namespace Torva {

// Runs `task` on the page's one thread soon after the caller has returned to the
// browser: work that must not hold up a frame goes in short pieces, each asking for the
// next with this, and the browser fits them between its frames.
void callSoon(void (*task)(void*), void* argument);

} // namespace Torva
