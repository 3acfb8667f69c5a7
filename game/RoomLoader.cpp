// The room loader: reads "res/<room>.oel" and builds the room from it.
#include "RoomLoader.h"

#include "Assets.h"
#include "GameState.h"
#include "GameTitle.h"
#include "ItemTable.h"
#include "TalkingEntity.h"
#include "TorvaFramework/MessageBox.h"
#include "TorvaFramework/Resources.h"
#include "obj_door.h"
#include "obj_tarvik.h"
#include "scTarvikRoom.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

namespace {

using XmlNode = rapidxml::xml_node<char>;

// A missing attribute reads as the empty value, so numbers read 0.
const char* attribute(const XmlNode* node, const char* name) {
    const rapidxml::xml_attribute<char>* a = node ? node->first_attribute(name) : nullptr;
    return a ? a->value() : "";
}

std::int32_t number(const XmlNode* node, const char* name) {
    return static_cast<std::int32_t>(std::atoi(attribute(node, name)));
}

// A size in pixels as whole cells. No room or door can use more than the grid holds, and
// a negative size (nothing inside) is kept as small, so sizes times 32 stay far from
// overflowing in the camera and overlap arithmetic.
std::int32_t cells(std::int32_t pixels) {
    return std::clamp(pixels / scTarvikRoom::kCellSize, -scTarvikRoom::kGridSize,
                      scTarvikRoom::kGridSize);
}

// Positions far outside every room mean nothing; within this range a position plus any
// size or step still fits in 32 bits.
constexpr std::int32_t kPositionLimit = 1 << 24;

std::int32_t position(const XmlNode* node, const char* name) {
    return std::clamp(number(node, name), -kPositionLimit, kPositionLimit);
}

std::size_t attributeCount(const XmlNode* node) {
    std::size_t n = 0;
    for (auto* a = node->first_attribute(); a; a = a->next_attribute())
        ++n;
    return n;
}

// The index of an attribute named "phrase" + a decimal index written the plain way (no
// sign, no leading zero), or -1 for any other name.
long phraseIndex(const char* name) {
    if (std::strncmp(name, "phrase", 6) != 0)
        return -1;
    const char* digits = name + 6;
    const std::size_t length = std::strlen(digits);
    if (length == 0 || length > 9 || (digits[0] == '0' && length > 1))
        return -1;
    long index = 0;
    for (const char* d = digits; *d; ++d) {
        if (*d < '0' || *d > '9')
            return -1;
        index = index * 10 + (*d - '0');
    }
    return index;
}

// A talker's phrases by index, from 0 up to its count, each the value of the first
// attribute "phrase" + index, or none where there is no such attribute. A count larger
// than the element's attributes cannot be honoured, so it stops there. The attributes
// are read once: looking each name up from the start would make a talker with many
// phrases cost the square of their number.
std::vector<const char*> phraseSlots(const XmlNode* element) {
    const std::int32_t count = number(element, "phrases");
    const std::size_t slots = std::min<std::size_t>(count > 0 ? static_cast<std::size_t>(count) : 0,
                                                    attributeCount(element));
    std::vector<const char*> phrases(slots, nullptr);
    for (auto* a = element->first_attribute(); a; a = a->next_attribute()) {
        const long index = phraseIndex(a->name());
        if (index >= 0 && static_cast<std::size_t>(index) < slots && !phrases[index])
            phrases[static_cast<std::size_t>(index)] = a->value();
    }
    return phrases;
}

std::size_t phraseCount(const XmlNode* element) {
    const std::vector<const char*> slots = phraseSlots(element);
    return static_cast<std::size_t>(
        std::count_if(slots.begin(), slots.end(), [](const char* p) { return p != nullptr; }));
}

std::size_t elementCount(const XmlNode* list) {
    std::size_t n = 0;
    for (const XmlNode* e = list ? list->first_node() : nullptr; e; e = e->next_sibling())
        n += e->type() == rapidxml::node_element ? 1 : 0;
    return n;
}

// Why the room is more than the game takes, or nothing when it is within every limit.
std::optional<std::string> overLimit(const XmlNode* level) {
    const XmlNode* entities = level->first_node("Entities");
    const std::size_t entityCount = elementCount(entities);
    if (entityCount > kMaxRoomEntities)
        return std::to_string(entityCount) + " entities, at most " +
               std::to_string(kMaxRoomEntities);
    const std::size_t tileCount = elementCount(level->first_node("Tiles"));
    if (tileCount > kMaxRoomTiles)
        return std::to_string(tileCount) + " tiles, at most " + std::to_string(kMaxRoomTiles);
    for (const XmlNode* e = entities ? entities->first_node("Talker") : nullptr; e;
         e = e->next_sibling("Talker")) {
        const std::size_t phrases = phraseCount(e);
        if (phrases > kMaxTalkerPhrases)
            return "a talker with " + std::to_string(phrases) + " phrases, at most " +
                   std::to_string(kMaxTalkerPhrases);
    }
    return std::nullopt;
}

std::unique_ptr<TalkingEntity> makeTalker(scTarvikRoom* room, const XmlNode* element) {
    auto talker = std::make_unique<TalkingEntity>(room);
    if (const TalkerType* type = findTalkerType(attribute(element, "type"))) {
        Sprite** picture = type->picture ? spriteSlot(type->picture) : nullptr;
        talker->sprite = picture ? *picture : nullptr;
        talker->voice = type->voice;
    }
    talker->x = position(element, "x");
    talker->y = position(element, "y");
    const std::vector<const char*> phrases = phraseSlots(element);
    for (std::size_t i = 0; i < phrases.size(); ++i) {
        std::printf("MOOSHOO\n");
        const std::string index = std::to_string(i);
        std::printf("T = %s\n", index.c_str());
        if (!phrases[i]) {
            std::printf("Talker has no phrase%s\n", index.c_str());
            continue;
        }
        talker->addPhrase(phrases[i]);
    }
    talker->begin();
    return talker;
}

std::unique_ptr<obj_door> makeDoor(scTarvikRoom* room, const XmlNode* element) {
    std::printf("PTOOAOTLAT\n");
    auto door = std::make_unique<obj_door>(room);
    door->x = position(element, "x");
    door->y = position(element, "y");
    door->name = attribute(element, "name");
    door->destDoor = attribute(element, "destDoor");
    door->destRoom = attribute(element, "destRoom");
    door->widthTiles = cells(number(element, "width"));
    door->heightTiles = cells(number(element, "height"));
    if (const auto* locked = element->first_attribute("locked")) {
        std::printf("HAS LOCKED");
        if (locked->value()[0] == 'T' || locked->value()[0] == 't') {
            std::printf("IS LOCKED");
            door->locked = true;
        }
    }
    door->begin();
    return door;
}

void reportUnreadable(const std::string& path) {
    showMessage("Failed to load room:\n" + path, kGameTitle);
}

} // namespace

bool isSafeRoomName(const char* name) {
    const std::size_t length = std::strlen(name);
    return length > 0 && length <= kMaxRoomNameLength && !std::strchr(name, '/') &&
           !std::strchr(name, '\\') && !std::strstr(name, "..");
}

bool loadRoomFile(scTarvikRoom& room) {
    const std::string path = resPath(room.name + ".oel");
    // A name that could reach outside res/ is treated like a missing file.
    if (!isSafeRoomName(room.name.c_str())) {
        reportUnreadable(path);
        return false;
    }
    std::optional<std::vector<char>> text = readFile(path, kMaxRoomFileBytes);
    if (!text || xmlNestingDepth(text->data()) > kMaxRoomNesting) {
        reportUnreadable(path);
        return false;
    }
    rapidxml::xml_document<char> document;
    try {
        document.parse<0>(text->data());
    } catch (const rapidxml::parse_error& error) {
        std::printf("room parse error: %s\n", error.what());
        reportUnreadable(path);
        return false;
    }
    const XmlNode* level = document.first_node("level");
    if (!level) {
        reportUnreadable(path);
        return false;
    }
    if (const std::optional<std::string> why = overLimit(level)) {
        std::printf("room too large: %s\n", why->c_str());
        reportUnreadable(path);
        return false;
    }
    room.widthTiles = cells(number(level, "width"));
    room.heightTiles = cells(number(level, "height"));
    room.song = "none";
    if (const auto* songAttribute = level->first_attribute("song")) {
        std::printf("has song!\n");
        room.song = songAttribute->value();
    }

    std::unique_ptr<obj_tarvik> newPlayer;
    if (const XmlNode* list = level->first_node("Entities")) {
        for (const XmlNode* e = list->first_node(); e; e = e->next_sibling()) {
            const std::string kind = e->name();
            if (kind == "Talker") {
                room.entities.push_back(makeTalker(&room, e));
            } else if (kind == "Door") {
                room.entities.push_back(makeDoor(&room, e));
            } else if (kind == "Tarvik") {
                newPlayer = std::make_unique<obj_tarvik>(&room);
                newPlayer->x = position(e, "x");
                newPlayer->y = position(e, "y");
            } else if (const ItemName* name = itemForElement(kind);
                       name && !*itemKind(name->item).flag) {
                auto item = std::make_unique<Entity>(&room);
                item->typeName = name->typeName;
                item->x = position(e, "x");
                item->y = position(e, "y");
                item->begin();
                room.entities.push_back(std::move(item));
            }
        }
    }
    if (!newPlayer)
        newPlayer = std::make_unique<obj_tarvik>(&room);
    if (!room.entryDoor.empty()) {
        if (const obj_door* door = findDoorNamed(room, room.entryDoor)) {
            newPlayer->x = door->x;
            newPlayer->y = door->y;
        }
    }
    newPlayer->begin();
    room.player = newPlayer.get();
    room.entities.push_back(std::move(newPlayer));

    if (const XmlNode* list = level->first_node("Tiles")) {
        for (const XmlNode* t = list->first_node(); t; t = t->next_sibling()) {
            // Text between the tile elements is not a tile.
            if (t->type() != rapidxml::node_element)
                continue;
            const std::int32_t id = tileIdForCell(number(t, "tx"), number(t, "ty"));
            const std::int32_t row = number(t, "y");
            const std::int32_t column = number(t, "x");
            if (row < 0 || row >= scTarvikRoom::kGridSize || column < 0 ||
                column >= scTarvikRoom::kGridSize)
                continue;
            room.tile(row, column) = id;
        }
    }
    return true;
}
