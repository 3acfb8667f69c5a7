/*
 * Switches the flag that decides whether an input method is in use, tracing each change.
 */
#include "InputMethod.h"

#include <cstdio>

namespace Torva {

void InputMethod::init() {
    std::printf("I AM INITIALIZIZZLED\n");
    initialized = true;
}

void InputMethod::deinit() {
    std::printf("I AM NOT INITIALIZIZZLED\n");
    initialized = false;
}

} // namespace Torva
