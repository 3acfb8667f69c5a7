/*
 * Checks that doors in a set of room sources lead to each other in pairs. For each door,
 * checkDoorLinks looks up the target room, then the target door in it, and stops at the first step
 * that fails, so a door yields at most one problem. Only the rooms passed in are known.
 */
#include "DoorLinks.h"

namespace {

const RoomSource* findRoom(const std::vector<RoomSource>& rooms, const std::string& name) {
    for (const RoomSource& room : rooms) {
        if (room.name == name)
            return &room;
    }
    return nullptr;
}

// Only doors count, so another entity with the same name does not match; among doors, the first
// wins.
const RoomEntity* findDoor(const RoomSource& room, const std::string& name) {
    for (const RoomEntity& e : room.entities) {
        if (e.kind == EntityKind::Door && e.name == name)
            return &e;
    }
    return nullptr;
}

} // namespace

std::vector<std::string> checkDoorLinks(const std::vector<RoomSource>& rooms) {
    std::vector<std::string> problems;
    for (const RoomSource& room : rooms) {
        for (const RoomEntity& door : room.entities) {
            if (door.kind != EntityKind::Door)
                continue;
            const std::string where =
                room.file + ":" + std::to_string(door.line) + ": door '" + door.name + "' ";
            const RoomSource* dest = findRoom(rooms, door.destRoom);
            if (!dest) {
                problems.push_back(where + "leads to the unknown room '" + door.destRoom + "'");
                continue;
            }
            const RoomEntity* back = findDoor(*dest, door.destDoor);
            if (!back) {
                problems.push_back(where + "leads to '" + door.destDoor + "', which " +
                                   door.destRoom + " does not have");
                continue;
            }
            // If door 'a' of room R leads to 'b' of S, then 'b' must name both R and 'a'.
            if (back->destRoom != room.name || back->destDoor != door.name)
                problems.push_back(where + "leads to " + door.destRoom + " '" + door.destDoor +
                                   "', which does not lead back to it");
        }
    }
    return problems;
}
