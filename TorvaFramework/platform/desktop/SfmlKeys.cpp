/*
 * Turns SFML key codes into the framework's numbers by searching a constant table of key ranges: a
 * key's distance from the start of its range is added to the code of the range's first key.
 */
#include "SfmlKeys.h"

#include <SFML/Window/Keyboard.hpp>

namespace {

// A run of consecutive SFML keys, both ends included; a single key has first equal to last. The
// codes must rise in the order of SFML's enum, since only the first one is stored.
struct KeyMapping {
    sf::Keyboard::Key first;
    sf::Keyboard::Key last;
    int code; // code of `first`; the range counts up from it
};

// Ranges of SFML keys and the code of their first key. Keys not listed map to 0
// (LAlt, RAlt, Menu, Equal, Dash and the unknown key among them).
const KeyMapping kKeyMappings[] = {
    {sf::Keyboard::A, sf::Keyboard::Z, 65},
    {sf::Keyboard::Num0, sf::Keyboard::Num9, 48},
    {sf::Keyboard::Numpad0, sf::Keyboard::Numpad9, 96},
    {sf::Keyboard::F1, sf::Keyboard::F15, 112},
    {sf::Keyboard::Left, sf::Keyboard::Left, 37},
    {sf::Keyboard::Up, sf::Keyboard::Up, 38},
    {sf::Keyboard::Right, sf::Keyboard::Right, 39},
    {sf::Keyboard::Down, sf::Keyboard::Down, 40},
    {sf::Keyboard::Backspace, sf::Keyboard::Backspace, 8},
    {sf::Keyboard::Tab, sf::Keyboard::Tab, 9},
    {sf::Keyboard::Enter, sf::Keyboard::Enter, 13},
    {sf::Keyboard::Pause, sf::Keyboard::Pause, 19},
    {sf::Keyboard::Escape, sf::Keyboard::Escape, 27},
    {sf::Keyboard::Space, sf::Keyboard::Space, 32},
    {sf::Keyboard::PageUp, sf::Keyboard::PageUp, 33},
    {sf::Keyboard::PageDown, sf::Keyboard::PageDown, 34},
    {sf::Keyboard::End, sf::Keyboard::End, 35},
    {sf::Keyboard::Home, sf::Keyboard::Home, 36},
    {sf::Keyboard::Insert, sf::Keyboard::Insert, 45},
    {sf::Keyboard::Delete, sf::Keyboard::Delete, 46},
    {sf::Keyboard::LSystem, sf::Keyboard::LSystem, 91},
    {sf::Keyboard::RSystem, sf::Keyboard::RSystem, 92},
    {sf::Keyboard::Multiply, sf::Keyboard::Multiply, 106},
    {sf::Keyboard::Add, sf::Keyboard::Add, 107},
    {sf::Keyboard::Subtract, sf::Keyboard::Subtract, 109},
    {sf::Keyboard::Divide, sf::Keyboard::Divide, 111},
    {sf::Keyboard::LShift, sf::Keyboard::LShift, 160},
    {sf::Keyboard::RShift, sf::Keyboard::RShift, 161},
    {sf::Keyboard::LControl, sf::Keyboard::LControl, 162},
    {sf::Keyboard::RControl, sf::Keyboard::RControl, 163},
    {sf::Keyboard::Semicolon, sf::Keyboard::Semicolon, 186},
    {sf::Keyboard::Comma, sf::Keyboard::Comma, 188},
    {sf::Keyboard::Period, sf::Keyboard::Period, 190},
    {sf::Keyboard::Slash, sf::Keyboard::Slash, 191},
    {sf::Keyboard::Tilde, sf::Keyboard::Tilde, 192},
    {sf::Keyboard::LBracket, sf::Keyboard::LBracket, 219},
    {sf::Keyboard::Backslash, sf::Keyboard::Backslash, 220},
    {sf::Keyboard::RBracket, sf::Keyboard::RBracket, 221},
    {sf::Keyboard::Quote, sf::Keyboard::Quote, 222},
};

} // namespace

int Torva::translateKey(int sfmlKey) {
    for (const KeyMapping& m : kKeyMappings) {
        // With A as SFML's 0, C is 2 and gives 65 + 2 = 67; Num3 lies three past Num0 and gives 48
        // + 3 = 51. The ranges do not overlap, so their order does not matter.
        if (sfmlKey >= m.first && sfmlKey <= m.last)
            return m.code + (sfmlKey - m.first);
    }
    // No listed key gives 0, as the lowest code in the table is 8. SFML's unknown key, -1, lies
    // below every range and ends here.
    return 0;
}
