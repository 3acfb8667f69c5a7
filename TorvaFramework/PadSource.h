#pragma once

// Where game-pad readings come from: the real joysticks (SfmlPadSource) or, in tests,
// whatever state the test sets.
struct PadReading {
    static constexpr int kButtons = 32;
    bool connected = false;
    // -1 to 1; x grows to the right, y downwards (stick pushed down is +1).
    float leftX = 0.f;
    float leftY = 0.f;
    float rightX = 0.f;
    float rightY = 0.f;
    // 0 (released) to 1 (pressed all the way).
    float leftTrigger = 0.f;
    float rightTrigger = 0.f;
    // The d-pad: -1, 0 or 1; x grows to the right, y downwards.
    float padX = 0.f;
    float padY = 0.f;
    bool buttons[kButtons] = {};
};

class PadSource {
  public:
    static constexpr int kPads = 8;
    virtual ~PadSource() = default;
    // Takes a fresh reading of every pad; called once per frame.
    virtual void refresh() = 0;
    // The last reading of pad `index` (0 to kPads - 1); a pad that is not there reads
    // as not connected, everything at rest.
    virtual PadReading read(int index) const = 0;
};
