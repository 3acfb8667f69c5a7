#pragma once

#include "WorldMap.h"

#include "rules/StartRoom.h"

#include <set>
#include <string>
#include <vector>

// The shortest way to finish the game: from the start room's player position, take the
// key, the boat and the crown and complete the move that starts the ending, moving by
// the player's rules (tiles, water and the boat, the gate and locked doors and the key,
// talkers in the way, doors on arrival). Each move is "Left", "Right", "Up" or "Down".
struct WinningRoute {
    bool found = false;
    std::vector<std::string> moves;
    std::string failure;             // what could not be reached, when not found
    std::set<std::string> roomsSeen; // every room the search stood in
    // The rooms the route passes, in its order (a room again when it comes back to one).
    std::vector<std::string> roomsPassed;

    // When not found: the item that could not be reached ("key", "boat" or "crown") and
    // the first thing on the way to it that stops the hero: the cell of a tile he may not
    // walk on, a talker in the way or a locked door, as near to where he can go as any.
    // `what` names it; the room is empty when nothing on the map does (no such item).
    struct Block {
        std::string item;
        std::string room;
        int column = -1;
        int row = -1;
        std::string what;
    };
    Block block;
};

struct RouteOptions {
    std::string startRoom = kStartRoom;
    // Items taken out of the world, to show that the game cannot be won without them.
    std::set<Item> withheld;
};

// Talkers stand in the way as the map has them: a ghost only where it is visible.
WinningRoute findWinningRoute(const WorldMap& world, const RouteOptions& options);

// The rooms a found route passes, in its order: the start room, then each room it enters
// through a door (a room entered again is listed again).
std::vector<std::string> roomsAlongRoute(const WorldMap& world, const RouteOptions& options,
                                         const WinningRoute& route);
