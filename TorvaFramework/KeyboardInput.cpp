/*
 * Turns key events into per-key flags and typed text. handleKeyEvent sets the flags, queries read
 * them, and endFrame clears the pressed and released ones while held keys stay down.
 */
#include "KeyboardInput.h"

#include "KeyCodes.h"

#include <cstring>

namespace Torva {

void KeyboardInput::init() {
    InputMethod::init();
    // Only the flags are reset; the typed text and last keys survive a second init.
    std::memset(keyDown, 0, sizeof keyDown);
    std::memset(keyPressed, 0, sizeof keyPressed);
    std::memset(keyReleased, 0, sizeof keyReleased);
}

void KeyboardInput::handleKeyEvent(int code, bool down) {
    if (!initialized)
        return;
    const int k = code >= 0 && code < kKeyCount ? code : 0;
    if (down) {
        keyDown[k] = 1;
        keyPressed[k] = 1;
        lastKey = k;
        if (k >= 65 && k <= 90)
            lastLetterKey = k;
        textKey = k;
        // A key without text, such as an arrow, leaves the previous text in place.
        if (!keyToText(k).empty())
            lastKeyText = keyToText(lastKey);
        if (textKey == KeyBackSpace) {
            if (!typedText.empty())
                typedText.pop_back();
        } else if (!keyToText(textKey).empty()) {
            typedText += lastKeyText;
        }
        // Drops the oldest characters: at 1024 characters, one goes from the front.
        if (typedText.size() > kTypedTextLimit)
            typedText.erase(0, typedText.size() - kTypedTextLimit);
    } else {
        keyDown[k] = 0;
        // The pressed flag is left alone, so a key tapped within one frame reports both.
        keyReleased[k] = 1;
    }
}

bool KeyboardInput::anyPressed() const {
    if (!initialized)
        return false;
    for (unsigned char pressed : keyPressed) {
        if (pressed)
            return true;
    }
    return false;
}

void KeyboardInput::endFrame() {
    std::memset(keyPressed, 0, sizeof keyPressed);
    std::memset(keyReleased, 0, sizeof keyReleased);
}

} // namespace Torva
