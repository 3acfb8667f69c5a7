#pragma once

#include "InputMethod.h"

#include <SFML/System/Vector2.hpp>

namespace Torva {

// Game pad. The desktop build reads no pad: every query answers a neutral value.
class Xbox360Input : public InputMethod {
  public:
    virtual void poll() {}
    virtual bool isConnected(int) const { return false; }
    virtual sf::Vector2f leftStick(int) const { return {0.f, 0.f}; }
    virtual sf::Vector2f rightStick(int) const { return {0.f, 0.f}; }
    virtual float leftTrigger(int) const { return 0.f; }
    virtual float rightTrigger(int) const { return 0.f; }
    virtual bool isButtonDown(int, int) const { return false; }
    virtual bool wasButtonPressed(int, int) const { return false; }
    virtual bool wasButtonReleased(int, int) const { return false; }
};

} // namespace Torva
