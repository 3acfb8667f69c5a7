#pragma once

#include <string_view>

// The three things the hero collects, one of each in the world.
enum class Item { Key, Boat, Crown };

// An item's element in a room file and the type name of the entity the loader makes of
// it; the type name's first letter is what the room picks the item's picture by.
struct ItemName {
    Item item;
    const char* element;
    const char* typeName;
};

inline constexpr ItemName kItemNames[] = {
    {Item::Key, "Key", "wkey"},
    {Item::Crown, "Crown", "qcrown"},
    {Item::Boat, "Boat", "zboat"},
};

// None for anything that is not an item.
const ItemName* itemForElement(std::string_view element);
const ItemName* itemForTypeName(std::string_view typeName);
const ItemName& itemName(Item item);
