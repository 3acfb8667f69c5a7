#pragma once

namespace Torva {

// One source of input. Methods are created uninitialised; queries on an uninitialised
// method answer nothing.
class InputMethod {
  public:
    virtual ~InputMethod() = default;

    virtual void update() {}
    virtual void init();
    virtual void deinit();
    virtual bool isInitialized() const { return initialized; }

    bool initialized = false;
};

} // namespace Torva
