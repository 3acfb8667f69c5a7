#pragma once

#include "TorvaFramework/PadSource.h"

#include <memory>

// Pad readings that a test sets; shared with the test after the input method owns it.
struct FakePads {
    PadReading pads[PadSource::kPads];
    int refreshes = 0;
};

class FakePadSource : public PadSource {
  public:
    explicit FakePadSource(std::shared_ptr<FakePads> state) : fake(std::move(state)) {}
    void refresh() override { ++fake->refreshes; }
    PadReading read(int index) const override { return fake->pads[index]; }

  private:
    std::shared_ptr<FakePads> fake;
};
