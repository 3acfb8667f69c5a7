#pragma once

#include "InputMethod.h"

namespace Torva {

// Where a pad's stick points: x and y from -1 to 1, (0, 0) at rest.
struct StickPosition {
    float x;
    float y;
    bool operator==(const StickPosition& o) const { return x == o.x && y == o.y; }
};

// Game pad. The desktop build reads no pad: every query answers a neutral value.
class Xbox360Input : public InputMethod {
  public:
    virtual void poll() {}
    virtual bool isConnected(int) const { return false; }
    virtual StickPosition leftStick(int) const { return {0.f, 0.f}; }
    virtual StickPosition rightStick(int) const { return {0.f, 0.f}; }
    virtual float leftTrigger(int) const { return 0.f; }
    virtual float rightTrigger(int) const { return 0.f; }
    virtual bool isButtonDown(int, int) const { return false; }
    virtual bool wasButtonPressed(int, int) const { return false; }
    virtual bool wasButtonReleased(int, int) const { return false; }
};

} // namespace Torva
