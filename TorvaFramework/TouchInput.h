#pragma once

#include "InputMethod.h"

class InputHub;

namespace Torva {

// Touch screen. The desktop has none: every query answers false.
class TouchInput : public InputMethod {
  public:
    explicit TouchInput(InputHub* owner) : hub(owner) {}

    virtual void poll() {}
    virtual void clear() {}
    virtual bool isTouching(int) const { return false; }
    virtual bool touchedIn(int, int, int, int) const { return false; }
    virtual bool isTouched() const { return false; }

    InputHub* hub;
};

} // namespace Torva
