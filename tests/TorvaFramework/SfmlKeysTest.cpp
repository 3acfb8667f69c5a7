// The desktop's keys (SFML key codes) as the game's framework codes.
#include "TorvaFramework/platform/desktop/SfmlKeys.h"
#include "TorvaFramework/KeyCodes.h"

#include <SFML/Window/Keyboard.hpp>
#include <gtest/gtest.h>

#include <vector>

using Key = sf::Keyboard::Key;

// Runs of keys are checked at both ends, so a wrong start or a gap shows up: F1 is 112 and F15 is
// 112 + 14 = 126, Numpad0 is 96 and Numpad9 is 96 + 9 = 105. A result of 0 means that the key has
// no code.
TEST(SfmlKeys, TranslateKeyGivesWindowsVirtualKeyCodes) {
    const struct {
        // An int and not a Key, so that rows can also hold numbers outside the enum, such as -1000
        // and 255, which must give 0 as well.
        int sfml;
        int code;
    } cases[] = {
        {Key::A, 65},
        {Key::M, 77},
        {Key::Z, 90},
        {Key::Num0, 48},
        {Key::Num9, 57},
        {Key::Numpad0, 96},
        {Key::Numpad9, 105},
        {Key::F1, 112},
        {Key::F15, 126},
        {Key::Left, 37},
        {Key::Up, 38},
        {Key::Right, 39},
        {Key::Down, 40},
        {Key::Backspace, 8},
        {Key::Tab, 9},
        {Key::Enter, 13},
        {Key::Pause, 19},
        {Key::Escape, 27},
        {Key::Space, 32},
        {Key::PageUp, 33},
        {Key::PageDown, 34},
        {Key::End, 35},
        {Key::Home, 36},
        {Key::Insert, 45},
        {Key::Delete, 46},
        {Key::LSystem, 91},
        {Key::RSystem, 92},
        {Key::Multiply, 106},
        {Key::Add, 107},
        {Key::Subtract, 109},
        {Key::Divide, 111},
        {Key::LShift, 160},
        {Key::RShift, 161},
        {Key::LControl, 162},
        {Key::RControl, 163},
        {Key::Semicolon, 186},
        {Key::Comma, 188},
        {Key::Period, 190},
        {Key::Slash, 191},
        {Key::Tilde, 192},
        {Key::LBracket, 219},
        {Key::Backslash, 220},
        {Key::RBracket, 221},
        {Key::Quote, 222},
        // Keys the game has no code for, and codes SFML never sends.
        {Key::LAlt, 0},
        {Key::RAlt, 0},
        {Key::Menu, 0},
        {Key::Equal, 0},
        {Key::Hyphen, 0},
        {Key::Unknown, 0},
        {-1000, 0},
        {101, 0},
        {255, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Torva::translateKey(c.sfml), c.code) << "SFML key " << c.sfml;
}

// The names game code uses are the codes the desktop's keys arrive with.
TEST(SfmlKeys, NamedCodesAreWhatTheKeysTranslateTo) {
    // Ties the named constants to the translation, while the table above ties the translation to
    // plain numbers. Together they fix the constants: Key::Left gives 37 there, so KeyLeft must be
    // 37.
    const struct {
        Key key;
        int code;
    } cases[] = {
        {Key::Backspace, Torva::KeyBackSpace},
        {Key::Enter, Torva::KeyEnter},
        {Key::Space, Torva::KeySpace},
        {Key::Left, Torva::KeyLeft},
        {Key::Up, Torva::KeyUp},
        {Key::Right, Torva::KeyRight},
        {Key::Down, Torva::KeyDown},
        {Key::C, Torva::KeyC},
        {Key::M, Torva::KeyM},
        {Key::Z, Torva::KeyZ},
        {Key::F11, Torva::KeyF11},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Torva::translateKey(c.key), c.code) << "SFML key " << c.key;
}

TEST(SfmlKeys, EverySfmlKeyHasADistinctCodeOrNone) {
    // Indexed by framework code; holds the SFML key that took the code, or -1 while it is free.
    std::vector<int> owner(256, -1);
    for (int key = 0; key < Key::KeyCount; ++key) {
        const int code = Torva::translateKey(key);
        // These two range checks must stay fatal, because the code is used as an index into the
        // 256 entries just below.
        ASSERT_GE(code, 0);
        ASSERT_LT(code, 256);
        // Several keys share 0, among them LAlt, RAlt and Menu, so it must not count as a clash.
        if (code == 0)
            continue;
        EXPECT_EQ(owner[code], -1)
            << "SFML keys " << owner[code] << " and " << key << " share code " << code;
        // Recorded after the check, so the next key with this code finds the earlier one and the
        // message can name both.
        owner[code] = key;
    }
}
