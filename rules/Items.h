#pragma once

#include <string_view>

// The three things the hero collects, one of each in the world.
enum class Item { Key, Boat, Crown };

// An item's element in a room file and the type name of the entity the loader makes of
// it; the type name's first letter is what the room picks the item's picture by.
// `keyword` is the word a room source states the item with, `picture` the sheet sprite it
// is drawn with.
struct ItemName {
    Item item;
    const char* element;
    const char* typeName;
    const char* keyword;
    const char* picture;
};

inline constexpr ItemName kItemNames[] = {
    {Item::Key, "Key", "wkey", "key", "spr_key"},
    {Item::Crown, "Crown", "qcrown", "crown", "spr_crown"},
    {Item::Boat, "Boat", "zboat", "boat", "spr_boat"},
};

// None for anything that is not an item.
const ItemName* itemForElement(std::string_view element);
const ItemName* itemForTypeName(std::string_view typeName);
const ItemName& itemName(Item item);
