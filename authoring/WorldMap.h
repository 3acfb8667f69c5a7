#pragma once

#include "rules/Items.h"

#include <cstdint>
#include <string>
#include <vector>

// A world as the checks see it, whether it was read from the room sources or loaded by
// the game: each room's size, tiles and things, in world pixels, in the order the game's
// loader keeps them (talkers, doors and items in file order, the player last).
struct MapThing {
    enum class Kind { Player, Door, Talker, Item };
    Kind kind = Kind::Player;
    std::int32_t x = 0; // world pixels of the top-left corner
    std::int32_t y = 0;
    int line = 0; // source line, when read from a source

    // Door: a rectangle of whole cells.
    std::string name;
    std::string destRoom;
    std::string destDoor;
    std::int32_t widthCells = 1;
    std::int32_t heightCells = 1;
    bool locked = false;

    // Talker: its "type", voice and phrases. A ghost by day is not there.
    std::string type;
    std::int32_t voice = 0;
    bool visible = true;
    std::vector<std::string> phrases;

    // Item.
    Item item = Item::Key;

    // Whether the door's rectangle overlaps the 32 x 32 square at (x, y).
    bool coversSquare(std::int32_t squareX, std::int32_t squareY) const;
};

struct MapRoom {
    std::string name;
    std::string file; // the source it was read from, for diagnostics
    std::string song;
    std::int32_t widthCells = 0;
    std::int32_t heightCells = 0;
    std::vector<std::int32_t> tiles; // widthCells x heightCells, [row][column]
    std::vector<MapThing> things;

    // Tile id of the cell holding world pixel (x, y); -1 outside the room.
    std::int32_t tileAt(std::int32_t x, std::int32_t y) const;
    // The player's start; none in a room that holds no player (one that failed to load).
    const MapThing* player() const;
    // The room's door of this name; the last one when several have it.
    const MapThing* doorNamed(const std::string& doorName) const;
    // Whether a talker that can be seen has its square on world point (x, y): walking
    // into it talks instead of moving.
    bool talkerAt(std::int32_t x, std::int32_t y) const;
    // Whether a locked door covers any of the 32 x 32 square at (x, y) for a player
    // without the key.
    bool lockedDoorAt(std::int32_t x, std::int32_t y, bool hasKey) const;
};

struct WorldMap {
    std::vector<MapRoom> rooms; // by name

    const MapRoom* room(const std::string& name) const;
};
