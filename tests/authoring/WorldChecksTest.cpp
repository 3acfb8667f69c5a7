// The world checks the room tool, the checker and the room tests share, on small maps
// made here: how a door pairs up, and what the route search lets through.
#include "authoring/DoorPairing.h"
#include "authoring/WinningRoute.h"
#include "authoring/WorldMap.h"

#include "rules/TalkerTypes.h"
#include "rules/TileTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// A room from rows of cells: '.' floor, '#' wall, '~' water, '=' the gate.
MapRoom makeRoom(const std::string& name, const std::vector<std::string>& rows) {
    // Needs at least one row, and rows of equal length: the width is taken from the first row
    // alone. Tiles go in row by row, so the cell at a column and row has index row * width +
    // column. Any character not listed becomes floor.
    MapRoom room;
    room.name = name;
    room.song = "townsong";
    room.heightCells = static_cast<std::int32_t>(rows.size());
    room.widthCells = static_cast<std::int32_t>(rows[0].size());
    for (const std::string& row : rows) {
        for (char c : row)
            room.tiles.push_back(c == '#' ? 1 : c == '~' ? kWaterTile : c == '=' ? kGateTile : 0);
    }
    return room;
}

// Tests speak in cells while a thing's position is in units of 32 to a cell: column 3 becomes x =
// 96.
MapThing thingAt(MapThing::Kind kind, int column, int row) {
    MapThing thing;
    thing.kind = kind;
    thing.x = 32 * column;
    thing.y = 32 * row;
    return thing;
}

// Doors made here stand in the top row, which suits maps one row high.
MapThing door(const std::string& name, int column, const std::string& destRoom,
              const std::string& destDoor) {
    MapThing d = thingAt(MapThing::Kind::Door, column, 0);
    d.name = name;
    d.destRoom = destRoom;
    d.destDoor = destDoor;
    return d;
}

MapThing item(Item which, int column) {
    MapThing thing = thingAt(MapThing::Kind::Item, column, 0);
    thing.item = which;
    return thing;
}

// One row describes both doors of a pair, so a case can break the way there or the way back on its
// own.
struct PairCase {
    const char* name;
    const char* destRoom; // of rm_a's door "east"
    const char* destDoor;
    const char* backRoom; // of rm_b's door "west"
    const char* backDoor;
    DoorLink::Fault fault;
};

// In the last two cases the way there works and only the way back differs. A return to some room
// other than rm_a is NoWayBack; a return to rm_a under another door's name is OtherDoor, even
// though rm_a has no door "south" at all.
TEST(DoorPairing, EachWayADoorCanFailToLeadBack) {
    const PairCase cases[] = {
        {"paired", "rm_b", "west", "rm_a", "east", DoorLink::Fault::None},
        {"no such room", "rm_c", "west", "rm_a", "east", DoorLink::Fault::MissingRoom},
        {"no such door", "rm_b", "north", "rm_a", "east", DoorLink::Fault::MissingDoor},
        {"back to a third room", "rm_b", "west", "rm_b", "west", DoorLink::Fault::NoWayBack},
        {"back to another door", "rm_b", "west", "rm_a", "south", DoorLink::Fault::OtherDoor},
    };
    for (const PairCase& c : cases) {
        WorldMap world;
        world.rooms.push_back(makeRoom("rm_a", {"...."}));
        world.rooms.back().things.push_back(door("east", 3, c.destRoom, c.destDoor));
        world.rooms.push_back(makeRoom("rm_b", {"...."}));
        world.rooms.back().things.push_back(door("west", 0, c.backRoom, c.backDoor));
        // Follows rm_a's only door, so the fault is always seen from that side.
        const DoorLink link = followDoor(world, world.rooms[0], world.rooms[0].things[0]);
        EXPECT_EQ(link.fault, c.fault) << c.name;
        if (c.fault == DoorLink::Fault::None) {
            // The addresses are compared, not the contents: the link points into the world itself,
            // so it holds only while the world's rooms and things stay where they are.
            EXPECT_EQ(link.arrival, &world.rooms[1].things[0]);
        }
    }
}

// The game's rule for a name two doors share is the last one's; the checks agree.
TEST(DoorPairing, TheLastDoorOfANameIsTheOneArrivedOn) {
    WorldMap world;
    world.rooms.push_back(makeRoom("rm_a", {"...."}));
    world.rooms.back().things.push_back(door("east", 3, "rm_b", "west"));
    world.rooms.push_back(makeRoom("rm_b", {"...."}));
    // This first "west" leads to a room that does not exist. If the search took it, the link would
    // have a fault, so None together with the second door's address shows that the last one wins.
    world.rooms.back().things.push_back(door("west", 0, "rm_c", "x"));
    world.rooms.back().things.push_back(door("west", 1, "rm_a", "east"));
    const DoorLink link = followDoor(world, world.rooms[0], world.rooms[0].things[0]);
    EXPECT_EQ(link.fault, DoorLink::Fault::None);
    EXPECT_EQ(link.arrival, &world.rooms[1].things[1]);
}

enum class Ghost { None, ByDay, AtNight }; // a ghost at (2, 0)

// An empty list of moves does double duty: it also tells the loop to expect that no route is
// found.
struct RouteCase {
    const char* name;
    std::vector<std::string> rows;
    Ghost ghost;
    std::set<Item> withheld;
    std::vector<std::string> moves; // empty: no route
    const char* failure;
};

// The player starts at (0, 0); the key lies at (1, 0), the boat at (3, 0) and the crown
// at (5, 0), or one row below where the top row is blocked.
TEST(WinningRouteSearch, FollowsTheWalkRuleAndTheItemsHeld) {
    // Around the ghost takes seven moves: right to the key at (1, 0), down, right twice along the
    // second row, up to the boat at (3, 0), then right twice to the crown. When an item is
    // withheld the failure names it as one that cannot be reached, though its cell may be open, as
    // in the last case, where the whole row is floor.
    const RouteCase cases[] = {
        {"straight",
         {"......"},
         Ghost::None,
         {},
         {"Right", "Right", "Right", "Right", "Right"},
         ""},
        {"a ghost by day is not there",
         {"......"},
         Ghost::ByDay,
         {},
         {"Right", "Right", "Right", "Right", "Right"},
         ""},
        {"a ghost at night stands in the way",
         {"......"},
         Ghost::AtNight,
         {},
         {},
         "the game cannot be finished: the boat cannot be reached"},
        {"around the ghost",
         {"......", "......"},
         Ghost::AtNight,
         {},
         {"Right", "Down", "Right", "Right", "Up", "Right", "Right"},
         ""},
        {"the gate needs the key",
         {".=...."},
         Ghost::None,
         {Item::Key},
         {},
         "the game cannot be finished: the key cannot be reached"},
        {"water needs the boat",
         {"....~."},
         Ghost::None,
         {Item::Boat},
         {},
         "the game cannot be finished: the boat cannot be reached"},
        {"water with the boat",
         {"....~."},
         Ghost::None,
         {},
         {"Right", "Right", "Right", "Right", "Right"},
         ""},
        {"a crown without the boat ends nothing",
         {"......"},
         Ghost::None,
         {Item::Boat},
         {},
         "the game cannot be finished: the boat cannot be reached"},
    };
    // Each case builds its own world, so nothing carries over from one to the next.
    for (const RouteCase& c : cases) {
        WorldMap world;
        world.rooms.push_back(makeRoom("rm_town", c.rows));
        MapRoom& town = world.rooms.back();
        town.things.push_back(item(Item::Key, 1));
        town.things.push_back(item(Item::Boat, 3));
        town.things.push_back(item(Item::Crown, 5));
        // Both kinds of ghost are put on the map with the same type and voice. They differ in the
        // visible flag alone, so the pair of cases shows that this flag decides whether the way is
        // barred.
        if (c.ghost != Ghost::None) {
            MapThing ghost = thingAt(MapThing::Kind::Talker, 2, 0);
            ghost.type = "ghost";
            ghost.voice = kGhostVoice;
            ghost.visible = c.ghost == Ghost::AtNight;
            town.things.push_back(ghost);
        }
        town.things.push_back(thingAt(MapThing::Kind::Player, 0, 0));
        RouteOptions options;
        options.withheld = c.withheld;
        const WinningRoute route = findWinningRoute(world, options);
        EXPECT_EQ(route.found, !c.moves.empty()) << c.name;
        EXPECT_EQ(route.moves, c.moves) << c.name;
        EXPECT_EQ(route.failure, c.failure) << c.name;
        // The rooms seen are filled in even when the search fails, and the start room is among
        // them.
        EXPECT_EQ(route.roomsSeen.count("rm_town"), 1u) << c.name;
    }
}

// The key lies in a hall east of the town and the gate is in the town: the route goes
// there and back, and the rooms it passes come in that order, the town twice.
TEST(WinningRouteSearch, RoomsAlongTheRouteComeInItsOrder) {
    // The hall is first in the list and has a player of its own, so a search that began in the
    // first room, or at the first player it met, would give other moves. The route must begin in
    // the town.
    WorldMap world;
    world.rooms.push_back(makeRoom("rm_hall", {"..."}));
    // All the hall's things go in before the town is pushed, as growing the list may move its
    // rooms and leave this reference dangling.
    MapRoom& hall = world.rooms.back();
    hall.things.push_back(door("west", 0, "rm_town", "east"));
    hall.things.push_back(item(Item::Key, 1));
    hall.things.push_back(thingAt(MapThing::Kind::Player, 2, 0));
    world.rooms.push_back(makeRoom("rm_town", {"..=.."}));
    MapRoom& town = world.rooms.back();
    town.things.push_back(door("east", 1, "rm_hall", "west"));
    town.things.push_back(item(Item::Boat, 3));
    town.things.push_back(item(Item::Crown, 4));
    town.things.push_back(thingAt(MapThing::Kind::Player, 0, 0));

    const WinningRoute route = findWinningRoute(world, RouteOptions());
    ASSERT_TRUE(route.found) << route.failure;
    // Right steps onto the door at column 1 and arrives on the hall's west door; right again takes
    // the key; left goes back through the door to column 1 of the town. The last three go over the
    // gate at column 2 to the boat at 3 and the crown at 4. Arriving on a door does not send the
    // player through it again.
    EXPECT_EQ(route.moves,
              (std::vector<std::string>{"Right", "Right", "Left", "Right", "Right", "Right"}));
    EXPECT_EQ(roomsAlongRoute(world, RouteOptions(), route),
              (std::vector<std::string>{"rm_town", "rm_hall", "rm_town"}));

    // Without the key the gate stays shut and no route exists. The list of rooms is then empty and
    // does not hold the rooms that the search could still enter.
    const WinningRoute none = findWinningRoute(world, RouteOptions{"rm_town", {Item::Key}});
    EXPECT_TRUE(roomsAlongRoute(world, RouteOptions(), none).empty());
}

} // namespace
