/*
 * Answers where a room's doors are and which of them block the way. lockedDoorAt() stops a step
 * before it starts, while the player's arrive() uses coversSquare() to find the door to leave by
 * once the step is done.
 */
#include "obj_door.h"

#include "Assets.h"
#include "GameState.h"
#include "scTarvikRoom.h"

namespace {
constexpr std::int32_t kLockIndex = 230;
}

void obj_door::begin() {
    // asDoor() recognises doors by this string before it casts, so a door is not found until
    // begin() has run.
    typeName = "door";
}

void obj_door::draw() {
    if (locked)
        drawAt(*owner, spr_lock, x, y, kLockIndex);
}

bool obj_door::coversSquare(std::int32_t squareX, std::int32_t squareY) const {
    return rectsOverlap(x, y, widthTiles * scTarvikRoom::kCellSize,
                        heightTiles * scTarvikRoom::kCellSize, squareX, squareY, 32, 32);
}

bool lockedDoorAt(const scTarvikRoom& room, std::int32_t x, std::int32_t y) {
    return lockedDoorAt(room, x, y, hasKey);
}

bool lockedDoorAt(const scTarvikRoom& room, std::int32_t x, std::int32_t y, bool holdingKey) {
    // One key opens every lock, so holding it makes the search needless.
    if (holdingKey)
        return false;
    for (const std::unique_ptr<Entity>& entity : room.entities) {
        const obj_door* door = asDoor(*entity);
        if (door && door->locked && door->coversSquare(x, y))
            return true;
    }
    return false;
}

obj_door* asDoor(Entity& entity) {
    return entity.typeName == "door" ? static_cast<obj_door*>(&entity) : nullptr;
}

const obj_door* asDoor(const Entity& entity) {
    return entity.typeName == "door" ? static_cast<const obj_door*>(&entity) : nullptr;
}

const obj_door* findDoorNamed(const scTarvikRoom& room, const std::string& name) {
    const obj_door* found = nullptr;
    for (const std::unique_ptr<Entity>& entity : room.entities) {
        const obj_door* door = asDoor(*entity);
        // No early return: a later door of the same name replaces the earlier match.
        if (door && door->name == name)
            found = door;
    }
    return found;
}
