/*
 * Looks up an item's picture, flicker index, progress flag and sound in one table, by item or by
 * an entity's type name.
 */
#include "ItemTable.h"

#include "Assets.h"
#include "Entity.h"
#include "GameState.h"

namespace {

// Rows hold addresses, so sprites and sounds are read at the moment of use and writes reach the
// progress flags.
const ItemKind kItemKinds[] = {
    {Item::Key, &spr_key, kKeyIndex, &hasKey, &snd_get},
    {Item::Boat, &spr_boat, kBoatIndex, &hasBoat, &snd_get},
    {Item::Crown, &spr_crown, kCrownIndex, &hasCrown, &snd_getcrown},
};

} // namespace

const ItemKind& itemKind(Item item) {
    for (const ItemKind& kind : kItemKinds) {
        if (kind.item == item)
            return kind;
    }
    return kItemKinds[0];
}

const ItemKind* itemKindOf(const Entity& entity) {
    const ItemName* name = itemForTypeName(entity.typeName);
    return name ? &itemKind(name->item) : nullptr;
}
