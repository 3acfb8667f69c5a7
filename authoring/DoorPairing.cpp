/*
 * Resolves a door's destination room, then the arrival door in it, then compares that door's
 * destination with the start; the first step to fail sets the fault, and pointers not reached stay
 * null.
 */
#include "DoorPairing.h"

DoorLink followDoor(const WorldMap& world, const MapRoom& room, const MapThing& door) {
    DoorLink link;
    link.destination = world.room(door.destRoom);
    if (!link.destination) {
        link.fault = DoorLink::Fault::MissingRoom;
        return link;
    }
    link.arrival = link.destination->doorNamed(door.destDoor);
    if (!link.arrival)
        link.fault = DoorLink::Fault::MissingDoor;
    else if (link.arrival->destRoom != room.name)
        link.fault = DoorLink::Fault::NoWayBack;
    else if (link.arrival->destDoor != door.name)
        link.fault = DoorLink::Fault::OtherDoor;
    return link;
}
