/*
 * Turns key codes into text, relying on codes 65 to 90 matching ASCII capitals.
 */
#include "KeyCodes.h"

namespace Torva {

std::string keyToText(int code) {
    if (code >= 65 && code <= 90)
        return std::string(1, static_cast<char>(code));
    if (code == 32)
        return " ";
    return std::string();
}

} // namespace Torva
