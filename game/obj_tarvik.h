#pragma once

#include "Entity.h"
#include "rules/TileTable.h"

// The hero: walks cell by cell with the arrow keys, talks by walking into characters,
// picks up the key, boat and crown, and leaves rooms through doors.
class obj_tarvik : public Entity {
  public:
    static constexpr std::int32_t kStep = 4; // pixels per frame: 8 frames a cell

    explicit obj_tarvik(scTarvikRoom* room) : Entity(room) {}

    void begin() override;
    void update() override;
    void draw() override;

    std::int32_t targetX = 0;
    std::int32_t targetY = 0;
    std::int32_t tileUnder = 0;

  private:
    bool standing() const { return x == targetX && y == targetY; }
    void readInput();
    void arrive();
    void pickUpItems();
};

// Whether the player may step onto a tile with this id (-1: outside the room), with the
// boat and the key as the game's progress has them.
bool isWalkable(std::int32_t tileId);
