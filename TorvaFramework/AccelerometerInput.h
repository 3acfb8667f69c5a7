#pragma once

#include "InputMethod.h"

namespace Torva {

// Accelerometer. The desktop has none: every reading is 0.
class AccelerometerInput : public InputMethod {
  public:
    virtual void poll() {}
    virtual float accelerationX() const { return 0.f; }
    virtual float accelerationY() const { return 0.f; }
    virtual float accelerationZ() const { return 0.f; }
};

} // namespace Torva
