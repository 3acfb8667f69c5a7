// The page's keys as the game's framework codes.
#include "TorvaFramework/platform/web/WebKeys.h"
#include "TorvaFramework/KeyCodes.h"
#include "TorvaFramework/platform/desktop/SfmlKeys.h"

#include <SFML/Window/Keyboard.hpp>
#include <gtest/gtest.h>

// Numbered names follow the same runs as the desktop keys: Numpad7 is 96 + 7 = 103 and F15 is 112
// + 14 = 126. The whole name has to match, including its case, so KeyZZ, Keyz and Numpad10 give 0
// even though each begins like a valid name. The very long F number must also give 0 and not wrap
// round to some valid code.
TEST(WebKeys, BrowserKeysBecomeFrameworkCodes) {
    const struct {
        const char* code;
        int expected;
    } cases[] = {
        {"ArrowLeft", Torva::KeyLeft},
        {"ArrowUp", Torva::KeyUp},
        {"ArrowRight", Torva::KeyRight},
        {"ArrowDown", Torva::KeyDown},
        {"KeyZ", Torva::KeyZ},
        {"KeyA", 65},
        {"KeyC", Torva::KeyC},
        {"Digit0", 48},
        {"Digit9", 57},
        {"Numpad7", 103},
        {"F1", 112},
        {"F11", Torva::KeyF11},
        {"F15", 126},
        {"Space", Torva::KeySpace},
        {"Enter", Torva::KeyEnter},
        {"Escape", 27},
        {"ShiftLeft", 160},
        {"Quote", 222},
        // No code: unknown, malformed or out of range.
        {"", 0},
        {"F0", 0},
        {"F16", 0},
        {"F999999999999", 0},
        {"KeyZZ", 0},
        {"Keyz", 0},
        {"Numpad", 0},
        {"Numpad10", 0},
        {"AltLeft", 0},
        {"Digit", 0},
        {"IntlBackslash", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, Torva::translateWebKey(c.code)) << c.code;
    // A null name counts as no key, just like the empty one.
    EXPECT_EQ(0, Torva::translateWebKey(nullptr));
}

// Having a code is not enough for the game to claim a key: Enter has one and still stays with the
// browser, as does 0, the result for unknown keys. The plain numbers follow the F run from 112, so
// 116 is F5 and 123 is F12.
TEST(WebKeys, ArrowsSpaceAndZAreKeptFromThePage) {
    for (int code : {Torva::KeyLeft, Torva::KeyUp, Torva::KeyRight, Torva::KeyDown, Torva::KeySpace,
                     Torva::KeyZ})
        EXPECT_TRUE(Torva::webKeyBelongsToGame(code)) << code;
    // The browser keeps its own keys: reload, fullscreen, developer tools.
    for (int code : {116, int{Torva::KeyF11}, 123, int{Torva::KeyEnter}, 0})
        EXPECT_FALSE(Torva::webKeyBelongsToGame(code)) << code;
}

// A key reaches the game with one code whichever back-end reads it, so that a game plays
// the same in the browser as on the desktop.
TEST(WebKeys, ThePageAndTheDesktopGiveAKeyTheSameCode) {
    using Key = sf::Keyboard::Key;
    // Each row names one physical key twice, as SFML's enum value and as the browser's code
    // string.
    const struct {
        Key sfml;
        const char* code;
    } cases[] = {
        {Key::Left, "ArrowLeft"},
        {Key::Up, "ArrowUp"},
        {Key::Right, "ArrowRight"},
        {Key::Down, "ArrowDown"},
        {Key::A, "KeyA"},
        {Key::Z, "KeyZ"},
        {Key::Num0, "Digit0"},
        {Key::Num9, "Digit9"},
        {Key::Numpad7, "Numpad7"},
        {Key::F1, "F1"},
        {Key::F11, "F11"},
        {Key::F15, "F15"},
        {Key::Space, "Space"},
        {Key::Enter, "Enter"},
        {Key::Escape, "Escape"},
        {Key::Backspace, "Backspace"},
        {Key::Tab, "Tab"},
        {Key::LShift, "ShiftLeft"},
        {Key::RControl, "ControlRight"},
        {Key::LSystem, "MetaLeft"},
        {Key::Add, "NumpadAdd"},
        {Key::Divide, "NumpadDivide"},
        {Key::Tilde, "Backquote"},
        {Key::LBracket, "BracketLeft"},
        {Key::Backslash, "Backslash"},
        {Key::Quote, "Quote"},
        {Key::Comma, "Comma"},
        // Keys neither gives a code.
        {Key::LAlt, "AltLeft"},
    };
    // Compares the two translations with each other and not with a number, so a row also passes
    // when both give 0, as the LAlt row is meant to. For other rows the desktop test supplies the
    // number: RControl is 163 there, so ControlRight must give 163 too.
    for (const auto& c : cases)
        EXPECT_EQ(Torva::translateKey(c.sfml), Torva::translateWebKey(c.code)) << c.code;
}
