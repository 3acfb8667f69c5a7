#pragma once

#include "WorldMap.h"

// Where a door leads, and whether stepping back onto the door it arrives on returns the
// way the player came.
struct DoorLink {
    enum class Fault {
        None,
        MissingRoom, // the destination room does not exist
        MissingDoor, // the destination room has no door of the destination's name
        NoWayBack,   // the arrival door leads to another room
        OtherDoor,   // the arrival door leads back to this room, but to another door
    };
    Fault fault = Fault::None;
    const MapRoom* destination = nullptr;
    const MapThing* arrival = nullptr; // the door the player arrives on
};

DoorLink followDoor(const WorldMap& world, const MapRoom& room, const MapThing& door);
