/*
 * Finds an item's row in kItemNames by exact element, type name or enum value; the two text
 * lookups return null without a match, while itemName() falls back to the first row.
 */
#include "Items.h"

const ItemName* itemForElement(std::string_view element) {
    for (const ItemName& name : kItemNames) {
        if (element == name.element)
            return &name;
    }
    return nullptr;
}

const ItemName* itemForTypeName(std::string_view typeName) {
    for (const ItemName& name : kItemNames) {
        if (typeName == name.typeName)
            return &name;
    }
    return nullptr;
}

const ItemName& itemName(Item item) {
    for (const ItemName& name : kItemNames) {
        if (name.item == item)
            return name;
    }
    return kItemNames[0];
}
