/*
 * Builds a map of all the rooms, follows every door in it and turns each fault into a message with
 * file and line.
 */
#include "DoorLinks.h"

#include "DoorPairing.h"
#include "RoomMap.h"

std::vector<std::string> checkDoorLinks(const std::vector<RoomSource>& rooms) {
    std::vector<std::string> problems;
    const WorldMap world = mapOf(rooms);
    for (const MapRoom& room : world.rooms) {
        for (const MapThing& door : room.things) {
            if (door.kind != MapThing::Kind::Door)
                continue;
            const std::string where =
                room.file + ":" + std::to_string(door.line) + ": door '" + door.name + "' ";
            // followDoor reports a single fault, so a door adds at most one message, even when its
            // partner is wrong as well. The partner is judged in its own turn.
            switch (followDoor(world, room, door).fault) {
            case DoorLink::Fault::None:
                break;
            case DoorLink::Fault::MissingRoom:
                problems.push_back(where + "leads to the unknown room '" + door.destRoom + "'");
                break;
            case DoorLink::Fault::MissingDoor:
                problems.push_back(where + "leads to '" + door.destDoor + "', which " +
                                   door.destRoom + " does not have");
                break;
            // Both cases read the same to the author: the arrival door exists, but its own
            // destination is another room or another door.
            case DoorLink::Fault::NoWayBack:
            case DoorLink::Fault::OtherDoor:
                problems.push_back(where + "leads to " + door.destRoom + " '" + door.destDoor +
                                   "', which does not lead back to it");
                break;
            }
        }
    }
    return problems;
}
