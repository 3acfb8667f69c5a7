#pragma once

#include "InputMethod.h"

#include <string>

namespace Torva {

// The keyboard: per framework key code, whether the key is held, went down this frame
// or went up this frame, plus the letters and spaces typed so far.
class KeyboardInput : public InputMethod {
  public:
    static constexpr int kKeyCount = 256;
    static constexpr std::size_t kTypedTextLimit = 1023;

    void init() override;

    // The one way into the keyboard, for every platform's root and for whatever plays
    // keys back: the key with this framework code (KeyCodes.h) went down or up. Codes
    // outside 0..255 count as 0, the code of a key that has none. Ignored until init.
    void handleKeyEvent(int code, bool down);
    // Clears the went-down and went-up flags; the frame loop calls it after presenting.
    void endFrame();

    bool isDown(int code) const { return initialized && keyDown[code & 0xFF]; }
    bool wasPressed(int code) const { return initialized && keyPressed[code & 0xFF]; }
    bool wasReleased(int code) const { return initialized && keyReleased[code & 0xFF]; }
    // Whether any key went down this frame.
    bool anyPressed() const;

    unsigned char keyDown[kKeyCount] = {};
    unsigned char keyPressed[kKeyCount] = {};
    unsigned char keyReleased[kKeyCount] = {};
    int lastKey = 0;
    int lastLetterKey = 0;
    int textKey = 0;
    std::string lastKeyText;
    std::string typedText;
};

} // namespace Torva
