#pragma once

#include "TorvaFramework/PadSource.h"

// Real game pads through SFML's joystick module (on Linux the kernel's joystick
// devices). SFML's axes run from -100 to 100; the hat's y axis points up.
class SfmlPadSource : public PadSource {
  public:
    void refresh() override;
    PadReading read(int index) const override;
};
