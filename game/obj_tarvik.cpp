/*
 * Moves the player one cell at a time. readInput() picks a target cell while the player stands
 * still, update() steps towards it, and arrive() runs once when it is reached, handling music, the
 * ending and doors. Items are checked on every update, also in the middle of a step.
 */
#include "obj_tarvik.h"

#include "Assets.h"
#include "GameState.h"
#include "ItemTable.h"
#include "TalkingEntity.h"
#include "TorvaFramework/KeyCodes.h"
#include "TorvaFramework/KeyboardInput.h"
#include "audio/LevelMusic.h"
#include "audio/SoundEngine.h"
#include "obj_door.h"
#include "scTarvikRoom.h"
#include "tarvikprogram.h"

namespace {

struct Direction {
    int key;
    std::int32_t dx, dy;
};

// Tried in this order; the first that starts a move wins the frame.
const Direction kDirections[] = {
    {Torva::KeyLeft, -32, 0},
    {Torva::KeyRight, 32, 0},
    {Torva::KeyUp, 0, -32},
    {Torva::KeyDown, 0, 32},
};

} // namespace

bool isWalkable(std::int32_t tileId) {
    return isWalkable(tileId, hasBoat, hasKey);
}

void obj_tarvik::begin() {
    typeName = "tarvik";
    // Starting with the target on the position makes standing() true, so x and y must be set
    // before begin().
    targetX = x;
    targetY = y;
    tileUnder = tileAt(*owner, x, y);
}

void obj_tarvik::readInput() {
    for (const Direction& d : kDirections) {
        // Checked again for each key, because an earlier one in this loop may have started a move
        // or opened the box.
        if (!theKeyboard || !theKeyboard->isDown(d.key) || !standing() || owner->boxOpen)
            continue;
        const std::int32_t toX = x + d.dx;
        const std::int32_t toY = y + d.dy;
        if (TalkingEntity* talker = findTalkerAt(*owner, toX, toY)) {
            talker->talk();
            continue;
        }
        if (isWalkable(tileAt(*owner, toX, toY)) && !lockedDoorAt(*owner, toX, toY)) {
            // Remembers the tile being left, which arrive() compares with the new one to change
            // the music only at the water's edge.
            tileUnder = tileAt(*owner, x, y);
            targetX = toX;
            targetY = toY;
        }
    }
}

void obj_tarvik::update() {
    readInput();
    // Taken after readInput(), so a move begun in this frame already counts as moving. From x 64
    // to 96 the player gains 4 per update and arrives on the eighth. The step must divide 32, or x
    // would jump back and forth around the target.
    const bool wasStanding = standing();
    if (targetX < x)
        x -= kStep;
    if (targetX > x)
        x += kStep;
    if (targetY < y)
        y -= kStep;
    if (targetY > y)
        y += kStep;
    if (standing() && !wasStanding)
        arrive();
    pickUpItems();
}

void obj_tarvik::arrive() {
    const std::int32_t here = tileAt(*owner, x, y);
    if (tileUnder == kWaterTile && here != kWaterTile)
        playsoundforlevel(owner->song);
    if (tileUnder != kWaterTile && here == kWaterTile)
        playsoundforlevel("boat");

    if (hasCrown) {
        TalkingEntity farewell(owner);
        farewell.voice = 0;
        farewell.addPhrase("Thank you for playing.");
        farewell.addPhrase("Hope you liked my game.");
        farewell.addPhrase("The game will now restart.");
        // The queue gets copies of the phrases, so this local talker may end with the function.
        farewell.talk();
        playsound(snd_getcrown);
        // Tells closeBox() to reset the progress once the last phrase is dismissed.
        gameEnding = true;
    }

    for (const std::unique_ptr<Entity>& entity : owner->entities) {
        const obj_door* door = asDoor(*entity);
        if (door && door->coversSquare(x, y))
            goToRoom(door->destRoom, door->destDoor);
    }
}

void obj_tarvik::pickUpItems() {
    for (const std::unique_ptr<Entity>& entity : owner->entities) {
        if (!rectsOverlap(entity->x, entity->y, 32, 32, x, y, 32, 32))
            continue;
        if (const ItemKind* item = itemKindOf(*entity)) {
            playsound(*item->sound);
            // Marked rather than erased, since erasing would invalidate the loop over the same
            // list.
            entity->destroyed = true;
            *item->flag = true;
        }
    }
}

void obj_tarvik::draw() {
    // Chosen by the target cell, so the boat shows from the first frame of a step onto water.
    Sprite* picture = tileAt(*owner, targetX, targetY) == kWaterTile ? spr_tarvik_boat : spr_tarvik;
    drawAt(*owner, picture, x, y, phase);
}
