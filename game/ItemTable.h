#pragma once

#include "rules/Items.h"

#include <cstdint>

class Entity;
class Sprite;

// Variation indices the items share with the tiles of their kind, so an item flickers
// together with its surroundings.
constexpr std::int32_t kBoatIndex = 200;  // also nature tiles 2..9
constexpr std::int32_t kCrownIndex = 201; // also the altar stone and pillar
constexpr std::int32_t kKeyIndex = 202;   // also town tiles 16..25

// What the game does with an item: the picture it lies as and the variation index it
// flickers by, the progress flag that taking it sets (and that keeps it from coming
// back) and the sound that says it was taken.
struct ItemKind {
    Item item;
    Sprite* const* picture;
    std::int32_t colourIndex;
    bool* flag;
    const double* sound;
};

const ItemKind& itemKind(Item item);

// The item an entity is; none for the player, doors and talkers.
const ItemKind* itemKindOf(const Entity& entity);
