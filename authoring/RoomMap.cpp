/*
 * Turns parsed rooms into the MapRoom and WorldMap values the world checks read. A room's tile
 * rows are joined into one array and its entities become MapThings, with cell positions scaled to
 * pixels while a door's size stays in cells. The overload for a list converts the rooms one by one
 * and keeps their order. Nothing is validated here.
 */
#include "RoomMap.h"

#include "rules/Geometry.h"
#include "rules/TalkerTypes.h"

namespace {

MapThing thingOf(const RoomEntity& e) {
    MapThing thing;
    thing.x = e.col * kCellSize;
    thing.y = e.row * kCellSize;
    thing.line = e.line;
    switch (e.kind) {
    case EntityKind::Player:
        thing.kind = MapThing::Kind::Player;
        break;
    case EntityKind::Door:
        thing.kind = MapThing::Kind::Door;
        thing.name = e.name;
        thing.destRoom = e.destRoom;
        thing.destDoor = e.destDoor;
        thing.widthCells = e.widthCells;
        thing.heightCells = e.heightCells;
        thing.locked = e.locked;
        break;
    case EntityKind::Talker: {
        thing.kind = MapThing::Kind::Talker;
        thing.type = e.type;
        const TalkerType* type = findTalkerType(e.type.c_str());
        // A type missing from the talker table gets voice 0, since the lookup then gives null.
        thing.voice = type ? type->voice : 0;
        thing.phrases = e.phrases;
        break;
    }
    case EntityKind::Key:
    case EntityKind::Boat:
    case EntityKind::Crown:
        thing.kind = MapThing::Kind::Item;
        thing.item = e.kind == EntityKind::Key    ? Item::Key
                     : e.kind == EntityKind::Boat ? Item::Boat
                                                  : Item::Crown;
        break;
    }
    return thing;
}

} // namespace

MapRoom mapOf(const RoomSource& room) {
    MapRoom map;
    map.name = room.name;
    map.file = room.file;
    map.song = room.song;
    map.widthCells = room.widthCells();
    map.heightCells = room.heightCells();
    // Row 0 goes in first, so with rows of equal length cell (c, r) lands at r * widthCells + c:
    // in a map 10 wide, (3, 2) is at 23.
    for (const std::vector<int>& row : room.tiles)
        map.tiles.insert(map.tiles.end(), row.begin(), row.end());
    // The loader keeps the player apart and adds it last: the last one the file names,
    // or one of its own at (0, 0).
    MapThing player;
    for (const RoomEntity& e : room.entities) {
        if (e.kind == EntityKind::Player)
            player = thingOf(e);
        else
            map.things.push_back(thingOf(e));
    }
    map.things.push_back(player);
    return map;
}

WorldMap mapOf(const std::vector<RoomSource>& rooms) {
    WorldMap world;
    for (const RoomSource& room : rooms)
        world.rooms.push_back(mapOf(room));
    return world;
}
