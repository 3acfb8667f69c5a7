/*
 * Keeps a snapshot of the browser's pads and hands out copies of it. refresh blanks every slot,
 * then refills those the browser reports, so read is only as current as the last refresh. The
 * helpers turn one browser state into a PadReading, with zero or false for an axis or button the
 * pad lacks.
 */
#include "WebPadSource.h"

#include <emscripten/html5.h>

#include <cstring>

namespace {

// The standard layout's numbers (w3c.github.io/gamepad, "Standard Gamepad").
constexpr int kLeftTrigger = 6;
constexpr int kRightTrigger = 7;
constexpr int kPadUp = 12;
constexpr int kPadDown = 13;
constexpr int kPadLeft = 14;
constexpr int kPadRight = 15;

float axis(const EmscriptenGamepadEvent& e, int i) {
    return i < e.numAxes ? static_cast<float>(e.axis[i]) : 0.f;
}

bool button(const EmscriptenGamepadEvent& e, int i) {
    return i < e.numButtons && e.digitalButton[i];
}

float analog(const EmscriptenGamepadEvent& e, int i) {
    return i < e.numButtons ? static_cast<float>(e.analogButton[i]) : 0.f;
}

PadReading readingOf(const EmscriptenGamepadEvent& e) {
    PadReading r;
    r.connected = e.connected;
    if (!r.connected)
        return r;
    r.leftX = axis(e, 0);
    r.leftY = axis(e, 1);
    r.rightX = axis(e, 2);
    r.rightY = axis(e, 3);
    // Without this mapping the trigger and d-pad numbers have no fixed meaning, so those fields
    // keep their defaults.
    if (std::strcmp(e.mapping, "standard") == 0) {
        r.leftTrigger = analog(e, kLeftTrigger);
        r.rightTrigger = analog(e, kRightTrigger);
        // Opposite directions cancel: right alone gives 1 - 0 = 1, left alone 0 - 1 = -1, both 0.
        r.padX = static_cast<float>(button(e, kPadRight) - button(e, kPadLeft));
        r.padY = static_cast<float>(button(e, kPadDown) - button(e, kPadUp));
    }
    for (int i = 0; i < PadReading::kButtons; ++i)
        r.buttons[i] = button(e, i);
    return r;
}

} // namespace

WebPadSource::WebPadSource() : readings(kPads) {}

void WebPadSource::refresh() {
    // Cleared first, so an unplugged pad or a failed sample leaves no old reading behind.
    for (PadReading& r : readings)
        r = PadReading();
    // A browser without the Gamepad API has no pads.
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS)
        return;
    const int count = emscripten_get_num_gamepads();
    for (int i = 0; i < count && i < kPads; ++i) {
        EmscriptenGamepadEvent state;
        if (emscripten_get_gamepad_status(i, &state) == EMSCRIPTEN_RESULT_SUCCESS)
            readings[static_cast<std::size_t>(i)] = readingOf(state);
    }
}

PadReading WebPadSource::read(int index) const {
    if (index < 0 || index >= kPads)
        return PadReading();
    return readings[static_cast<std::size_t>(index)];
}
