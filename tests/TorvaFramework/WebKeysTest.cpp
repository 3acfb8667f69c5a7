// The page's keys as the game's framework codes.
#include "TorvaFramework/platform/web/WebKeys.h"
#include "TorvaFramework/KeyCodes.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(0, Torva::translateWebKey(nullptr));
}

TEST(WebKeys, ArrowsSpaceAndZAreKeptFromThePage) {
    for (int code : {Torva::KeyLeft, Torva::KeyUp, Torva::KeyRight, Torva::KeyDown, Torva::KeySpace,
                     Torva::KeyZ})
        EXPECT_TRUE(Torva::webKeyBelongsToGame(code)) << code;
    // The browser keeps its own keys: reload, fullscreen, developer tools.
    for (int code : {116, int{Torva::KeyF11}, 123, int{Torva::KeyEnter}, 0})
        EXPECT_FALSE(Torva::webKeyBelongsToGame(code)) << code;
}
