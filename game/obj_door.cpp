#include "obj_door.h"

#include "Assets.h"
#include "GameState.h"
#include "scTarvikRoom.h"

namespace {
constexpr std::int32_t kLockIndex = 230;
}

void obj_door::begin() {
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
    if (hasKey)
        return false;
    for (const std::unique_ptr<Entity>& entity : room.entities) {
        if (entity->typeName != "door")
            continue;
        const auto* door = static_cast<const obj_door*>(entity.get());
        if (door->locked && door->coversSquare(x, y))
            return true;
    }
    return false;
}
