/*
 * Feeds key codes straight into the framework's keyboard and checks the state they leave, then
 * checks how the input hub creates, updates and answers through its four input methods. Most
 * keyboard tests start from an initialised keyboard, because events are ignored until init() has
 * run. An event changes three flag arrays, the last-key fields and the typed text: the down flag
 * lasts until the release, while the pressed and released flags last until endFrame(). init() and
 * deinit() print a line each, so calls to them run inside traceOf, which hands back the printed
 * text to compare or drop.
 */
#include "TorvaFramework/InputHub.h"
#include "TorvaFramework/KeyCodes.h"
#include "TorvaFramework/platform/desktop/SfmlKeys.h"

#include "StdoutCapture.h"

#include <SFML/Window/Keyboard.hpp>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Key = sf::Keyboard::Key;

// Framework codes of keys the cases below use besides letters ('A' is 65) and digits.
constexpr int kNumpad2 = 98;
constexpr int kLShift = 160;
constexpr int kComma = 188;
constexpr int kPeriod = 190;

void press(Torva::KeyboardInput& keyboard, int code) {
    keyboard.handleKeyEvent(code, true);
}

void release(Torva::KeyboardInput& keyboard, int code) {
    keyboard.handleKeyEvent(code, false);
}

// The keyboard as the game has it after start-up.
struct InitialisedKeyboard : Torva::KeyboardInput {
    // init() is run here so that a test can send events at once; its printed line is captured and
    // dropped, which keeps it out of the test output.
    InitialisedKeyboard() {
        traceOf([this] { init(); });
    }
};

// Taking the array by reference to its exact size lets the loop cover every entry. A count of 1
// beside a check of one entry proves that no other entry was touched.
int countSet(const unsigned char (&flags)[Torva::KeyboardInput::kKeyCount]) {
    int n = 0;
    for (unsigned char f : flags)
        n += f != 0;
    return n;
}

// The cases sit on the edges of the accepted range: 64 and 91 lie just outside 'A' to 'Z', and 97,
// a lower-case 'a' in ASCII, gives no text. Nor does the digit 48, so only letters and the space
// ever type anything.
TEST(KeyCodes, KeyToTextIsCapitalLetterOrSpace) {
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {65, "A"}, {77, "M"}, {90, "Z"}, {32, " "}, {64, ""}, {91, ""},
        {97, ""},  {8, ""},   {0, ""},   {48, ""},  {37, ""}, {255, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Torva::keyToText(c.code), c.text) << "code " << c.code;
}

TEST(Keyboard, InitPrintsAndClearsEveryFlag) {
    Torva::KeyboardInput keyboard;
    EXPECT_EQ(traceOf([&] { keyboard.init(); }), "I AM INITIALIZIZZLED\n");
    EXPECT_TRUE(keyboard.isInitialized());
    press(keyboard, 'A');
    press(keyboard, 'B');
    release(keyboard, 'A');
    // By now B is held, A and B are marked pressed and A is marked released, so each of the three
    // arrays has something for this second init() to clear.
    traceOf([&] { keyboard.init(); });
    EXPECT_EQ(countSet(keyboard.keyDown), 0);
    EXPECT_EQ(countSet(keyboard.keyPressed), 0);
    EXPECT_EQ(countSet(keyboard.keyReleased), 0);
    EXPECT_EQ(traceOf([&] { keyboard.deinit(); }), "I AM NOT INITIALIZIZZLED\n");
    EXPECT_FALSE(keyboard.isInitialized());
}

TEST(Keyboard, PressingZSetsItsFlagsAndTypesIt) {
    InitialisedKeyboard keyboard;
    press(keyboard, Torva::KeyZ);
    EXPECT_EQ(keyboard.keyDown[90], 1);
    EXPECT_EQ(keyboard.keyPressed[90], 1);
    EXPECT_EQ(keyboard.keyReleased[90], 0);
    EXPECT_EQ(countSet(keyboard.keyDown), 1);
    EXPECT_EQ(keyboard.lastKey, 90);
    EXPECT_EQ(keyboard.lastLetterKey, 90);
    EXPECT_EQ(keyboard.textKey, 90);
    EXPECT_EQ(keyboard.lastKeyText, "Z");
    EXPECT_EQ(keyboard.typedText, "Z");
    EXPECT_TRUE(keyboard.isDown(Torva::KeyZ));
    EXPECT_TRUE(keyboard.wasPressed(Torva::KeyZ));

    // The end of a frame drops the pressed flag but keeps the down flag: a held key counts as
    // pressed in one frame only.
    keyboard.endFrame();
    EXPECT_EQ(keyboard.keyPressed[90], 0);
    EXPECT_EQ(keyboard.keyDown[90], 1);

    release(keyboard, Torva::KeyZ);
    EXPECT_EQ(keyboard.keyDown[90], 0);
    EXPECT_EQ(keyboard.keyReleased[90], 1);
    EXPECT_TRUE(keyboard.wasReleased(Torva::KeyZ));
    EXPECT_EQ(keyboard.typedText, "Z");
}

// A key without text still moves lastKey and textKey to 37, but lastLetterKey, lastKeyText and
// typedText keep what Z left there.
TEST(Keyboard, PressingLeftLeavesTheTextAndLetterAlone) {
    InitialisedKeyboard keyboard;
    press(keyboard, Torva::KeyZ);
    press(keyboard, Torva::KeyLeft);
    EXPECT_EQ(keyboard.keyDown[37], 1);
    EXPECT_EQ(keyboard.keyPressed[37], 1);
    EXPECT_EQ(keyboard.lastKey, 37);
    EXPECT_EQ(keyboard.textKey, 37);
    EXPECT_EQ(keyboard.lastLetterKey, 90);
    EXPECT_EQ(keyboard.lastKeyText, "Z");
    EXPECT_EQ(keyboard.typedText, "Z");
}

// A tap that starts and ends within one frame leaves the key up, yet both its pressed and released
// flags stay set until endFrame(), so polling once a frame does not miss it.
TEST(Keyboard, ReleaseAndPressBetweenFramesAreBothSeen) {
    InitialisedKeyboard keyboard;
    press(keyboard, Torva::KeyUp);
    release(keyboard, Torva::KeyUp);
    EXPECT_EQ(keyboard.keyDown[38], 0);
    EXPECT_EQ(keyboard.keyPressed[38], 1);
    EXPECT_EQ(keyboard.keyReleased[38], 1);
    keyboard.endFrame();
    EXPECT_EQ(countSet(keyboard.keyPressed) + countSet(keyboard.keyReleased), 0);
}

// BackSpace on empty text does nothing, and it shortens typedText without touching lastKeyText: A
// and two BackSpaces leave "" typed but "A" as the last text. Digits, arrows, punctuation and
// codes outside the table add nothing.
TEST(Keyboard, TypedTextFollowsLettersSpacesAndBackSpace) {
    const struct {
        std::vector<int> keys;
        const char* typed;
        const char* lastText;
    } cases[] = {
        {{Torva::KeyBackSpace}, "", ""},
        {{Torva::KeyBackSpace, Torva::KeyBackSpace, Torva::KeyBackSpace}, "", ""},
        {{'A', Torva::KeyBackSpace, Torva::KeyBackSpace}, "", "A"},
        {{'H', 'I', Torva::KeySpace, 'Y', 'O'}, "HI YO", "O"},
        {{'A', 'B', Torva::KeyBackSpace, 'C'}, "AC", "C"},
        {{'A', Torva::KeySpace}, "A ", " "},
        {{'A', '1', kNumpad2, Torva::KeyLeft, kLShift, Torva::KeyEnter, 'B'}, "AB", "B"},
        {{'Q', kComma, kPeriod, 0, 300}, "Q", "Q"},
    };
    for (const auto& c : cases) {
        // Typed text builds up over a keyboard's life, so each case needs a new one.
        InitialisedKeyboard keyboard;
        for (int key : c.keys) {
            press(keyboard, key);
            release(keyboard, key);
        }
        EXPECT_EQ(keyboard.typedText, c.typed) << "expected " << c.typed;
        EXPECT_EQ(keyboard.lastKeyText, c.lastText) << "expected " << c.typed;
    }
}

TEST(Keyboard, TypedTextKeepsTheNewest1023Characters) {
    InitialisedKeyboard keyboard;
    std::string all;
    // No key is released here, so from the 27th press on each letter is already down; a repeated
    // press must still type its letter.
    for (int i = 0; i < 1030; ++i) {
        const int letter = i % 26;
        press(keyboard, 'A' + letter);
        all += static_cast<char>('A' + letter);
    }
    ASSERT_EQ(keyboard.typedText.size(), 1023u);
    // 1030 letters less the 1023 kept means the oldest 7 are gone, so the text starts at index 7.
    EXPECT_EQ(keyboard.typedText, all.substr(7));

    // BackSpace takes the newest character and does not bring back a dropped one: the start stays
    // at index 7 and 1022 characters remain.
    press(keyboard, Torva::KeyBackSpace);
    EXPECT_EQ(keyboard.typedText, all.substr(7, 1022));
}

// What the desktop root hands on for a key without a code, and codes from elsewhere
// (a script, another platform) that no key has.
TEST(Keyboard, KeysWithoutACodeUseEntryZero) {
    std::vector<int> codes;
    for (Key key : {Key::LAlt, Key::RAlt, Key::Equal, Key::Hyphen, Key::Menu, Key::Unknown})
        codes.push_back(Torva::translateKey(key));
    // 256 is the first code past a byte's range, and the negative ones would index before the
    // arrays if they were used unchecked.
    for (int outside : {-1, -1000, 256, 300, 1 << 20})
        codes.push_back(outside);
    for (int code : codes) {
        InitialisedKeyboard keyboard;
        press(keyboard, code);
        EXPECT_EQ(keyboard.keyDown[0], 1) << "code " << code;
        EXPECT_EQ(keyboard.keyPressed[0], 1) << "code " << code;
        EXPECT_EQ(countSet(keyboard.keyDown), 1) << "code " << code;
        EXPECT_EQ(keyboard.lastKey, 0);
        EXPECT_EQ(keyboard.typedText, "");
        release(keyboard, code);
        EXPECT_EQ(keyboard.keyDown[0], 0) << "code " << code;
        EXPECT_EQ(keyboard.keyReleased[0], 1) << "code " << code;
        EXPECT_EQ(countSet(keyboard.keyReleased), 1) << "code " << code;
    }
}

TEST(Keyboard, EventsWhileNotInitialisedChangeNothing) {
    Torva::KeyboardInput fresh;
    InitialisedKeyboard deinitialised;
    press(deinitialised, Torva::KeyZ);
    // The snapshots below are taken after this call, so the test holds whether deinit() clears Z's
    // flags or leaves them.
    traceOf([&] { deinitialised.deinit(); });

    // Both list elements must have the same pointer type for the loop to compile, hence the cast
    // to the base.
    for (Torva::KeyboardInput* keyboard :
         {&fresh, static_cast<Torva::KeyboardInput*>(&deinitialised)}) {
        unsigned char before[3][Torva::KeyboardInput::kKeyCount];
        std::memcpy(before[0], keyboard->keyDown, sizeof before[0]);
        std::memcpy(before[1], keyboard->keyPressed, sizeof before[1]);
        std::memcpy(before[2], keyboard->keyReleased, sizeof before[2]);
        const std::string typed = keyboard->typedText;
        const int lastKey = keyboard->lastKey;

        // On a working keyboard these events would set flags, add to the text and remove from it,
        // so an event that slipped through would show in one of the comparisons.
        press(*keyboard, 'A');
        press(*keyboard, Torva::KeySpace);
        release(*keyboard, Torva::KeyZ);
        press(*keyboard, Torva::KeyBackSpace);

        EXPECT_EQ(std::memcmp(before[0], keyboard->keyDown, sizeof before[0]), 0);
        EXPECT_EQ(std::memcmp(before[1], keyboard->keyPressed, sizeof before[1]), 0);
        EXPECT_EQ(std::memcmp(before[2], keyboard->keyReleased, sizeof before[2]), 0);
        EXPECT_EQ(keyboard->typedText, typed);
        EXPECT_EQ(keyboard->lastKey, lastKey);
        // Held or not in the arrays, an uninitialised keyboard answers no to every query.
        EXPECT_FALSE(keyboard->isDown(Torva::KeyZ));
        EXPECT_FALSE(keyboard->wasPressed(Torva::KeyZ));
    }
    EXPECT_EQ(fresh.typedText, "");
    EXPECT_EQ(fresh.lastKeyText, "");
}

TEST(InputHub, CreatesFourUninitialisedMethodsWithTheirLines) {
    InputHub hub(nullptr);
    const std::string printed = traceOf([&] { hub.createInputMethods(); });
    EXPECT_EQ(printed, "BINGO! 0\n"
                       "I AM NOT INITIALIZIZZLED\n"
                       "BONGO! 0\n"
                       "I AM NOT INITIALIZIZZLED\n"
                       "I AM NOT INITIALIZIZZLED\n"
                       "I AM NOT INITIALIZIZZLED\n");
    // A fatal check, because the lines below dereference all four pointers.
    ASSERT_TRUE(hub.keyboard && hub.gamepad && hub.touch && hub.accelerometer);
    EXPECT_FALSE(hub.keyboard->isInitialized());
    EXPECT_FALSE(hub.gamepad->isInitialized());
    EXPECT_FALSE(hub.touch->isInitialized());
    EXPECT_FALSE(hub.accelerometer->isInitialized());
    EXPECT_EQ(hub.touch->hub, &hub);
}

// Each method's poll leaves its name in the log.
template <typename Method, typename... Args>
std::unique_ptr<Method> logging(std::vector<std::string>& log, const char* name, Args... args) {
    // Overrides update() on top of the real method, so init() and isInitialized() still behave as
    // usual. It holds the log by reference, so the log must outlive the hub that owns the object.
    struct Logged : Method {
        Logged(std::vector<std::string>& l, const char* n, Args... a)
            : Method(a...), log(l), name(n) {}
        void update() override { log.push_back(name); }
        std::vector<std::string>& log;
        const char* name;
    };
    return std::make_unique<Logged>(log, name, args...);
}

TEST(InputHub, UpdatesOnlyInitialisedMethodsInFixedOrder) {
    std::vector<std::string> log;
    InputHub hub(nullptr);
    hub.keyboard = logging<Torva::KeyboardInput>(log, "keyboard");
    hub.gamepad = logging<Torva::Xbox360Input>(log, "gamepad");
    hub.touch = logging<Torva::TouchInput>(log, "touch", &hub);
    hub.accelerometer = logging<Torva::AccelerometerInput>(log, "accelerometer");

    hub.updateAll();
    EXPECT_TRUE(log.empty());

    // Initialised in a different order from the one expected below, which shows that the hub's own
    // order decides and not the order of init() calls.
    traceOf([&] {
        hub.accelerometer->init();
        hub.keyboard->init();
        hub.touch->init();
    });
    hub.updateAll();
    EXPECT_EQ(log, (std::vector<std::string>{"keyboard", "touch", "accelerometer"}));

    log.clear();
    traceOf([&] { hub.gamepad->init(); });
    hub.updateAll();
    EXPECT_EQ(log, (std::vector<std::string>{"keyboard", "gamepad", "touch", "accelerometer"}));
}

TEST(InputHub, DesktopPadTouchAndAccelerometerAnswerNeutrally) {
    InputHub hub(nullptr);
    traceOf([&] { hub.createInputMethods(); });
    // The first pass asks before any init() and the second after it; the answers must be the same.
    for (bool initialised : {false, true}) {
        if (initialised) {
            traceOf([&] {
                hub.gamepad->init();
                hub.touch->init();
                hub.accelerometer->init();
            });
        }
        hub.gamepad->poll();
        hub.touch->poll();
        hub.touch->clear();
        hub.accelerometer->poll();
        // Negative and very large indices are included, so every query must cope with an index
        // that no device has. The same number also serves as the button and as the arguments to
        // touchedIn.
        for (int i : {0, 1, 3, 4, -1, 1000}) {
            SCOPED_TRACE(testing::Message() << "index " << i << ", initialised " << initialised);
            EXPECT_FALSE(hub.gamepad->isConnected(i));
            EXPECT_EQ(hub.gamepad->leftStick(i), (Torva::StickPosition{0.f, 0.f}));
            EXPECT_EQ(hub.gamepad->rightStick(i), (Torva::StickPosition{0.f, 0.f}));
            EXPECT_EQ(hub.gamepad->leftTrigger(i), 0.f);
            EXPECT_EQ(hub.gamepad->rightTrigger(i), 0.f);
            EXPECT_FALSE(hub.gamepad->isButtonDown(i, i));
            EXPECT_FALSE(hub.gamepad->wasButtonPressed(i, 0));
            EXPECT_FALSE(hub.gamepad->wasButtonReleased(i, 7));
            EXPECT_FALSE(hub.touch->isTouching(i));
            EXPECT_FALSE(hub.touch->touchedIn(i, i, i + 100, i + 100));
        }
        EXPECT_FALSE(hub.touch->isTouched());
        EXPECT_EQ(hub.accelerometer->accelerationX(), 0.f);
        EXPECT_EQ(hub.accelerometer->accelerationY(), 0.f);
        EXPECT_EQ(hub.accelerometer->accelerationZ(), 0.f);
    }
}

} // namespace
