/*
 * Hands the task to the browser's timer with no delay.
 */
#include "TorvaFramework/Platform.h"

#include <emscripten/emscripten.h>

void Torva::callSoon(void (*task)(void*), void* argument) {
    emscripten_async_call(task, argument, 0);
}
