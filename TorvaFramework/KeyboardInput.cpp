#include "KeyboardInput.h"

#include "KeyCodes.h"

#include <SFML/Window/Event.hpp>
#include <cstring>

namespace Torva {

void KeyboardInput::init() {
    InputMethod::init();
    std::memset(keyDown, 0, sizeof keyDown);
    std::memset(keyPressed, 0, sizeof keyPressed);
    std::memset(keyReleased, 0, sizeof keyReleased);
}

void KeyboardInput::handleKeyEvent(const sf::Event& event) {
    if (!initialized)
        return;
    if (event.type == sf::Event::KeyPressed) {
        const int k = translateKey(event.key.code);
        keyDown[k] = 1;
        keyPressed[k] = 1;
        lastKey = k;
        if (k >= 65 && k <= 90)
            lastLetterKey = k;
        textKey = k;
        if (!keyToText(k).empty())
            lastKeyText = keyToText(lastKey);
        if (textKey == KeyBackSpace) {
            if (!typedText.empty())
                typedText.pop_back();
        } else if (!keyToText(textKey).empty()) {
            typedText += lastKeyText;
        }
        if (typedText.size() > kTypedTextLimit)
            typedText.erase(0, typedText.size() - kTypedTextLimit);
    } else if (event.type == sf::Event::KeyReleased) {
        const int k = translateKey(event.key.code);
        keyDown[k] = 0;
        keyReleased[k] = 1;
    }
}

void KeyboardInput::endFrame() {
    std::memset(keyPressed, 0, sizeof keyPressed);
    std::memset(keyReleased, 0, sizeof keyReleased);
}

} // namespace Torva
