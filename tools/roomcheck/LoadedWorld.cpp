/*
 * Loads each .oel room of a game folder through the game's own room class and copies the result
 * into plain map data for the checks. loadWorld first sets process-wide state: the working
 * directory, the message presenter and the progress flags. Each room is then begun with standard
 * output muted, given its talkers' visibility for the hour, and copied by mapOf before the game
 * object is destroyed. The directory and presenter are reset at the end, while the progress flags
 * keep the values set here.
 */
#include "LoadedWorld.h"

#include "TorvaFramework/MessageBox.h"
#include "TorvaFramework/Resources.h"
#include "game/GameState.h"
#include "game/ItemTable.h"
#include "game/TalkingEntity.h"
#include "game/obj_door.h"
#include "game/obj_tarvik.h"
#include "game/scTarvikRoom.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <unistd.h>

#include <rapidxml/rapidxml.hpp>

namespace {

// Runs `work` with standard output sent to /dev/null.
template <typename Work> void quietly(Work work) {
    // Text still buffered from before the switch must go out now, or it would end up in /dev/null.
    std::fflush(stdout);
    const int saved = dup(1);
    if (std::FILE* null = std::fopen("/dev/null", "w")) {
        dup2(fileno(null), 1);
        std::fclose(null);
    }
    work();
    // What `work` left in the buffer has to be flushed while descriptor 1 still points at
    // /dev/null.
    std::fflush(stdout);
    if (saved >= 0) {
        dup2(saved, 1);
        close(saved);
    }
}

// An unreadable or malformed file gives an empty list, not an error; mapOf then falls back to "?".
std::vector<std::string> readTalkerTypes(const std::string& path) {
    std::vector<std::string> types;
    std::optional<std::vector<char>> text = readFile(path);
    if (!text)
        return types;
    rapidxml::xml_document<char> document;
    try {
        // The parser works inside the text buffer and its nodes point into it, so `text` must
        // outlive `document`.
        document.parse<0>(text->data());
    } catch (const rapidxml::parse_error&) {
        return types;
    }
    const auto* level = document.first_node("level");
    const auto* list = level ? level->first_node("Entities") : nullptr;
    for (const auto* e = list ? list->first_node("Talker") : nullptr; e;
         e = e->next_sibling("Talker")) {
        const auto* type = e->first_attribute("type");
        // A talker without a type still takes a slot, which keeps later indexes in step.
        types.push_back(type ? type->value() : "");
    }
    return types;
}

// The room as the checks see it. The loader keeps only the picture and voice a talker
// type stands for, so the types come from the file, in the talkers' order.
MapRoom mapOf(const scTarvikRoom& room, const std::vector<std::string>& talkerTypes) {
    MapRoom map;
    map.name = room.name;
    map.song = room.song;
    map.widthCells = std::max(room.widthTiles, 0);
    map.heightCells = std::max(room.heightTiles, 0);
    // Tiles are stored row by row: in a room 15 cells wide, row 2, column 3 is at index 2 * 15 + 3
    // = 33.
    for (std::int32_t row = 0; row < map.heightCells; ++row)
        for (std::int32_t column = 0; column < map.widthCells; ++column)
            map.tiles.push_back(room.tile(row, column));
    std::size_t talkerIndex = 0;
    for (const std::unique_ptr<Entity>& entity : room.entities) {
        MapThing thing;
        thing.x = entity->x;
        thing.y = entity->y;
        if (const obj_door* door = asDoor(*entity)) {
            thing.kind = MapThing::Kind::Door;
            thing.name = door->name;
            thing.destRoom = door->destRoom;
            thing.destDoor = door->destDoor;
            thing.widthCells = door->widthTiles;
            thing.heightCells = door->heightTiles;
            thing.locked = door->locked;
        } else if (const TalkingEntity* talker = asTalker(*entity)) {
            thing.kind = MapThing::Kind::Talker;
            thing.type =
                talkerIndex < talkerTypes.size() ? talkerTypes[talkerIndex] : std::string("?");
            ++talkerIndex;
            thing.voice = talker->voice;
            thing.visible = talker->visible;
            thing.phrases = talker->phrases;
        } else if (const ItemKind* item = itemKindOf(*entity)) {
            thing.kind = MapThing::Kind::Item;
            thing.item = item->item;
        } else if (entity.get() == room.player) {
            thing.kind = MapThing::Kind::Player;
        } else {
            // Other entities are left out of the map.
            continue;
        }
        map.things.push_back(thing);
    }
    return map;
}

} // namespace

LoadedWorld loadWorld(const std::string& gameDir, int hour) {
    namespace fs = std::filesystem;
    LoadedWorld world;
    const fs::path previous = fs::current_path();
    // The loader reads "res/<room>.oel" relative to the working directory.
    std::error_code error;
    // With an error code this does not throw, and failing here leaves no other global state to
    // undo.
    fs::current_path(gameDir, error);
    if (error) {
        world.loadErrors.push_back("cannot enter " + gameDir);
        return world;
    }
    // The presenter holds a reference to the local `world`, so it must be cleared before this
    // function returns.
    setMessagePresenter([&world](const std::string& text, const std::string&) {
        world.loadErrors.push_back(text);
    });
    hasKey = hasBoat = hasCrown = false;
    gameStarted = true;
    gameEnding = false;
    std::map<std::string, MapRoom> rooms; // in name order
    // If res cannot be opened the loop does not run, and the caller sees a world without rooms.
    for (const fs::directory_entry& entry : fs::directory_iterator("res", error)) {
        if (entry.path().extension() != ".oel")
            continue;
        const std::string name = entry.path().stem().string();
        auto room = std::make_unique<scTarvikRoom>(nullptr, name, "");
        quietly([&] { room->begin(); });
        // Visibility must be settled before mapOf, which copies it.
        for (const auto& e : room->entities) {
            TalkingEntity* talker = asTalker(*e);
            if (talker)
                talker->visible = isTalkerPresent(talker->voice, hour);
        }
        rooms[name] = mapOf(*room, readTalkerTypes(entry.path().string()));
    }
    setMessagePresenter(nullptr);
    fs::current_path(previous);
    for (auto& [name, room] : rooms)
        world.map.rooms.push_back(std::move(room));
    return world;
}
