#pragma once

#include <cstdint>
#include <string>

class scTarvikRoom;

// Everything in a room that is not a tile: the player, doors, talkers and the three
// items. The room owns its entities; `destroyed` asks the room to drop one at its next
// update pass.
class Entity {
  public:
    explicit Entity(scTarvikRoom* room);
    virtual ~Entity() = default;

    virtual void begin() {}
    virtual void update() {}
    virtual void draw() {}

    scTarvikRoom* owner;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::string typeName;
    std::int32_t phase;
    bool destroyed = false;
};
