#pragma once

namespace Torva {

class Program;

// One screen of a Program. The framework calls begin when the scene becomes current,
// update at the start of every Program update and end when it is replaced or the window
// closes; draw is called by the Program's own render.
class Scene {
  public:
    explicit Scene(Program* owner) : program(owner) {}
    virtual ~Scene() = default;

    virtual void begin() {}
    virtual void update() {}
    virtual void draw() {}
    virtual void end() {}
    virtual void onClose();

    Program* program;
};

} // namespace Torva
