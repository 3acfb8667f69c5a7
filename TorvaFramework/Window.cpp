/*
 * Centring arithmetic, done on signed ints so that the subtraction cannot wrap around.
 */
#include "Window.h"

WindowPosition centredPosition(unsigned w, unsigned h, unsigned dw, unsigned dh) {
    return {static_cast<int>(dw / 2) - static_cast<int>(w / 2),
            static_cast<int>(dh / 2) - static_cast<int>(h / 2)};
}
