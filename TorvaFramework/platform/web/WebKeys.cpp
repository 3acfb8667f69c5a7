/*
 * Turns the browser's key names into framework codes and tells which codes the page must leave
 * alone. Names that carry their letter or number are worked out first, and the rest are looked up
 * in a table by exact, case-sensitive match. Nothing here keeps state, so calls may come in any
 * order.
 */
#include "WebKeys.h"

#include "TorvaFramework/KeyCodes.h"

#include <cstring>

namespace {

struct NamedKey {
    const char* code;
    int frameworkCode;
};

// Keys whose name does not carry their code; letters, digits and F-keys are counted.
const NamedKey kNamedKeys[] = {
    {"ArrowLeft", 37},     {"ArrowUp", 38},
    {"ArrowRight", 39},    {"ArrowDown", 40},
    {"Backspace", 8},      {"Tab", 9},
    {"Enter", 13},         {"NumpadEnter", 13},
    {"Pause", 19},         {"Escape", 27},
    {"Space", 32},         {"PageUp", 33},
    {"PageDown", 34},      {"End", 35},
    {"Home", 36},          {"Insert", 45},
    {"Delete", 46},        {"MetaLeft", 91},
    {"MetaRight", 92},     {"NumpadMultiply", 106},
    {"NumpadAdd", 107},    {"NumpadSubtract", 109},
    {"NumpadDivide", 111}, {"ShiftLeft", 160},
    {"ShiftRight", 161},   {"ControlLeft", 162},
    {"ControlRight", 163}, {"Semicolon", 186},
    {"Comma", 188},        {"Period", 190},
    {"Slash", 191},        {"Backquote", 192},
    {"BracketLeft", 219},  {"Backslash", 220},
    {"BracketRight", 221}, {"Quote", 222},
};

// The number after `prefix` in `code` when it lies in first..last, else -1.
int numberAfter(const char* code, const char* prefix, int first, int last) {
    const std::size_t n = std::strlen(prefix);
    if (std::strncmp(code, prefix, n) != 0 || code[n] == '\0')
        return -1;
    int value = 0;
    for (const char* c = code + n; *c; ++c) {
        // Testing the value before it grows stops a long run of digits before it can overflow:
        // with last at 15, "F999" reaches 99 and is refused at the third 9.
        if (*c < '0' || *c > '9' || value > last)
            return -1;
        value = value * 10 + (*c - '0');
    }
    return value >= first && value <= last ? value : -1;
}

} // namespace

int Torva::translateWebKey(const char* code) {
    if (!code)
        return 0;
    // The closing zero is checked so that longer names do not match; "KeyA" gives the character
    // itself, 65.
    if (std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z' && code[4] == '\0')
        return code[3];
    if (std::strncmp(code, "Digit", 5) == 0 && code[5] >= '0' && code[5] <= '9' && code[6] == '\0')
        return code[5];
    // Zero is a valid digit, so failure has to be -1. "Numpad7" gives 103, while "NumpadAdd" stops
    // at its A and goes on to the table.
    if (int digit = numberAfter(code, "Numpad", 0, 9); digit >= 0)
        return 96 + digit;
    if (int f = numberAfter(code, "F", 1, 15); f >= 0)
        return 111 + f;
    for (const NamedKey& key : kNamedKeys) {
        if (std::strcmp(code, key.code) == 0)
            return key.frameworkCode;
    }
    return 0;
}

bool Torva::webKeyBelongsToGame(int frameworkCode) {
    switch (frameworkCode) {
    case KeyLeft:
    case KeyUp:
    case KeyRight:
    case KeyDown:
    case KeySpace:
    case KeyZ:
        return true;
    default:
        return false;
    }
}
