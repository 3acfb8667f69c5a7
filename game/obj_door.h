#pragma once

#include "Entity.h"

#include <string>

// An invisible rectangle of whole cells that leads to a door of another room. A locked
// door blocks the player until the key has been found, and shows a lock.
class obj_door : public Entity {
  public:
    explicit obj_door(scTarvikRoom* room) : Entity(room) {}

    void begin() override;
    void draw() override;

    // Whether the door's rectangle of whole cells overlaps the 32 x 32 square at (x, y).
    bool coversSquare(std::int32_t squareX, std::int32_t squareY) const;

    std::string name;
    std::string destRoom;
    std::string destDoor;
    std::int32_t widthTiles = 1;
    std::int32_t heightTiles = 1;
    bool locked = false;
};

// The entity as a door; none when it is anything else.
obj_door* asDoor(Entity& entity);
const obj_door* asDoor(const Entity& entity);

// The room's door of this name; the last one when several have it, none when none has.
const obj_door* findDoorNamed(const scTarvikRoom& room, const std::string& name);

// Whether a locked door (and no key yet) covers any of the 32 x 32 square at (x, y).
bool lockedDoorAt(const scTarvikRoom& room, std::int32_t x, std::int32_t y);
// The same for a player who holds the key or not, whatever the game's progress.
bool lockedDoorAt(const scTarvikRoom& room, std::int32_t x, std::int32_t y, bool hasKey);
