#pragma once

#include "PadKeys.h"
#include "PadSource.h"
#include "Xbox360Input.h"

#include <memory>
#include <vector>

namespace Torva {
class KeyboardInput;
}

// The game-pad input method with real readings. Each frame's update reads every pad
// once; the queries answer from that reading (a pad that is not connected answers the
// neutral values). The game itself reads the keyboard, so the pad's arrows and Z go in
// through the keyboard's one entry, as key events, in the same frame.
class PadInput : public Torva::Xbox360Input {
  public:
    PadInput(std::unique_ptr<PadSource> source, Torva::KeyboardInput* keyboard);

    void update() override;
    void poll() override;
    bool isConnected(int pad) const override;
    Torva::StickPosition leftStick(int pad) const override;
    Torva::StickPosition rightStick(int pad) const override;
    float leftTrigger(int pad) const override;
    float rightTrigger(int pad) const override;
    bool isButtonDown(int pad, int button) const override;
    bool wasButtonPressed(int pad, int button) const override;
    bool wasButtonReleased(int pad, int button) const override;

  private:
    // The reading of a connected pad, or nothing.
    const PadReading* reading(int pad) const;
    bool buttonIn(const std::vector<PadReading>& pads, int pad, int button) const;

    std::unique_ptr<PadSource> source;
    Torva::KeyboardInput* keyboard;
    PadKeys keys;
    std::vector<PadReading> current;
    std::vector<PadReading> previous;
};
