#pragma once

#include "TorvaFramework/PadSource.h"

#include <vector>

// The browser's game pads (the Gamepad API), read as the desktop reads its joysticks: a
// pad with the standard layout gives its left stick, right stick, triggers and d-pad
// where the framework's pad rule (TorvaFramework/PadKeys.h) looks for them, and its buttons by the
// same numbers (0, the bottom face button, is Z). A pad the browser cannot lay out so
// gives its first two axes as the left stick and its buttons as they come.
class WebPadSource : public PadSource {
  public:
    WebPadSource();
    void refresh() override;
    PadReading read(int index) const override;

  private:
    std::vector<PadReading> readings;
};
