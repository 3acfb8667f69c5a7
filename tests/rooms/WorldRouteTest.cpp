// The nine rooms as a whole: they parse, their text fits, their doors pair up, and the
// game can be won along the intended chain key -> boat -> crown.

#include "DoorLinks.h"
#include "PhraseFit.h"
#include "RoomSource.h"
#include "TestFiles.h"
#include "TileSet.h"

#include <gtest/gtest.h>

#include <array>
#include <queue>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

const std::vector<std::string> roomNames = {"rm_town",  "rm_castle",    "rm_path",
                                            "rm_cave",  "rm_scarycave", "rm_grave",
                                            "rm_limbo", "rm_beach",     "rm_altar"};

// A room that does not parse is recorded as a failure of the calling test but still pushed, so
// positions in the result match those in roomNames.
std::vector<RoomSource> loadWorld() {
    std::vector<RoomSource> rooms;
    for (const std::string& name : roomNames) {
        const std::string file = std::string(TQ_SOURCE_DIR) + "/assets/rooms/" + name + ".room";
        RoomSource room;
        std::string error;
        EXPECT_TRUE(parseRoomSource(readText(file), file, name, room, error)) << error;
        rooms.push_back(room);
    }
    return rooms;
}

int roomIndex(const std::vector<RoomSource>& rooms, const std::string& name) {
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        if (rooms[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

// Compares the talker's own col and row, not covers(), so a talker blocks a single cell. The
// pointer leads into room.entities and is good only while that vector is unchanged.
const RoomEntity* talkerAt(const RoomSource& room, int c, int r) {
    for (const RoomEntity& e : room.entities) {
        if (e.kind == EntityKind::Talker && e.col == c && e.row == r)
            return &e;
    }
    return nullptr;
}

// The items are part of the state, so a cell already visited without the key counts as new once
// the key is held, and the search can walk back to a locked door. All six fields take part in the
// order; leaving one out would make the set merge different states.
struct State {
    int room, col, row;
    bool key, boat, crown;
    auto tie() const { return std::tie(room, col, row, key, boat, crown); }
    bool operator<(const State& o) const { return tie() < o.tie(); }
};

// Walks the world the way the player does, treating every talker as an obstacle (a
// ghost is one at night). Items may be switched off to prove they are needed.
struct Search {
    explicit Search(const std::vector<RoomSource>& rooms) : rooms(rooms) {}

    // Held by reference, so the vector must outlive the Search.
    const std::vector<RoomSource>& rooms;
    bool keyExists = true;
    bool boatExists = true;
    // Filled by won() as states leave the queue. After a win it holds just the rooms visited
    // before the crown was found; after a loss it holds every room that can be reached.
    std::set<std::string> roomsSeen;

    // Breadth-first search over position and items, from the player's cell in rm_town with empty
    // hands. True as soon as a step lands on the crown, false when the queue runs dry or the town
    // has no player.
    bool won() {
        const int town = roomIndex(rooms, "rm_town");
        const RoomEntity* start = nullptr;
        for (const RoomEntity& e : rooms[town].entities) {
            if (e.kind == EntityKind::Player)
                start = &e;
        }
        if (!start)
            return false;
        std::set<State> seen;
        std::queue<State> todo;
        const State first{town, start->col, start->row, false, false, false};
        todo.push(first);
        seen.insert(first);
        const std::array<std::array<int, 2>, 4> steps = {{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};
        while (!todo.empty()) {
            const State s = todo.front();
            todo.pop();
            const RoomSource& room = rooms[s.room];
            roomsSeen.insert(room.name);
            for (const auto& step : steps) {
                State n = s;
                n.col += step[0];
                n.row += step[1];
                if (talkerAt(room, n.col, n.row))
                    continue;
                // Uses the items held before the step (s, not n): something lying on a cell cannot
                // help the player onto that same cell.
                if (!TileSet::isWalkable(room.tileAt(n.col, n.row), s.boat, s.key))
                    continue;
                bool blocked = false;
                const RoomEntity* door = nullptr;
                // Looks at every entity without stopping early, since a door and an item may cover
                // the same cell. Items are not removed when taken; setting a flag twice changes
                // nothing.
                for (const RoomEntity& e : room.entities) {
                    const bool here = e.covers(n.col, n.row);
                    if (here && e.kind == EntityKind::Door) {
                        blocked = blocked || (e.locked && !s.key);
                        door = &e;
                    }
                    if (here && e.kind == EntityKind::Key && keyExists)
                        n.key = true;
                    if (here && e.kind == EntityKind::Boat && boatExists)
                        n.boat = true;
                    if (here && e.kind == EntityKind::Crown)
                        n.crown = true;
                }
                // Drops the whole step, together with any item flags just set in n.
                if (blocked)
                    continue;
                if (n.crown)
                    return true;
                if (door) {
                    n.room = roomIndex(rooms, door->destRoom);
                    if (n.room < 0)
                        continue;
                    // The player arrives on the destination door's own cell. Doors are looked at
                    // only after a step, so arriving does not send the player straight back.
                    for (const RoomEntity& e : rooms[n.room].entities) {
                        if (e.kind == EntityKind::Door && e.name == door->destDoor) {
                            n.col = e.col;
                            n.row = e.row;
                        }
                    }
                }
                // insert reports false for a state seen before. This is what ends the search, as
                // walking in circles adds nothing to the queue.
                if (seen.insert(n).second)
                    todo.push(n);
            }
        }
        return false;
    }
};

TEST(WorldRooms, AllNineParseWithFittingTextAndPairedDoors) {
    const std::vector<RoomSource> rooms = loadWorld();
    ASSERT_EQ(rooms.size(), roomNames.size());
    for (const RoomSource& room : rooms) {
        for (const std::string& problem : checkRoomText(room))
            ADD_FAILURE() << problem;
    }
    for (const std::string& problem : checkDoorLinks(rooms))
        ADD_FAILURE() << problem;
}

TEST(WorldRooms, TheGameCanBeWonAlongTheChain) {
    const std::vector<RoomSource> rooms = loadWorld();
    // won() has to run before roomsSeen is read. Since the search stops at the crown, this also
    // demands that all the rooms are visited before the crown is found.
    Search search(rooms);
    EXPECT_TRUE(search.won());
    for (const std::string& name : roomNames)
        EXPECT_EQ(search.roomsSeen.count(name), 1u) << name << " is never reached";
}

TEST(WorldRooms, TheKeyAndTheBoatAreBothNeeded) {
    const std::vector<RoomSource> rooms = loadWorld();
    Search noKey(rooms);
    noKey.keyExists = false;
    // A lost search has emptied its queue, so a room missing from roomsSeen is truly out of reach
    // without the key, not just unvisited yet.
    EXPECT_FALSE(noKey.won());
    EXPECT_EQ(noKey.roomsSeen.count("rm_beach"), 0u);
    EXPECT_EQ(noKey.roomsSeen.count("rm_castle"), 0u);

    Search noBoat(rooms);
    noBoat.boatExists = false;
    EXPECT_FALSE(noBoat.won());
    EXPECT_EQ(noBoat.roomsSeen.count("rm_altar"), 0u);
}

// Doors are entered by completing a move onto them and arrived on, so each door needs
// a free neighbour to step off to, and the map edge must not let the player wander out.
TEST(WorldRooms, DoorsCanBeLeftAndBordersAreClosed) {
    const std::vector<RoomSource> rooms = loadWorld();
    for (const RoomSource& room : rooms) {
        int players = 0;
        for (const RoomEntity& e : room.entities) {
            players += e.kind == EntityKind::Player;
            if (e.kind != EntityKind::Door)
                continue;
            bool canStepOff = false;
            // Scans the door's cells and the ring one cell wide around them.
            for (int r = e.row - 1; r <= e.row + e.heightCells; ++r) {
                for (int c = e.col - 1; c <= e.col + e.widthCells; ++c) {
                    // True when exactly one of row and column lies within the door, which leaves
                    // out the corners, as there are no diagonal steps. For a 1 x 1 door at column
                    // 5, row 3, cell (4, 3) counts, while (4, 2) matches neither and (5, 3)
                    // matches both.
                    const bool side = (r >= e.row && r < e.row + e.heightCells) !=
                                      (c >= e.col && c < e.col + e.widthCells);
                    if (side && !e.covers(c, r) && TileSet::canEverWalk(room.tileAt(c, r)) &&
                        !talkerAt(room, c, r))
                        canStepOff = true;
                }
            }
            EXPECT_TRUE(canStepOff) << room.name << " door " << e.name;
        }
        EXPECT_EQ(players, room.name == "rm_town" ? 1 : 0) << room.name;
        for (int r = 0; r < room.heightCells(); ++r) {
            for (int c = 0; c < room.widthCells(); ++c) {
                const bool edge =
                    r == 0 || c == 0 || r == room.heightCells() - 1 || c == room.widthCells() - 1;
                // canEverWalk rather than the rule for empty hands: an edge tile that opens up
                // only with the boat or the key must be closed off too.
                if (!edge || !TileSet::canEverWalk(room.tiles[r][c]))
                    continue;
                bool door = false;
                for (const RoomEntity& e : room.entities)
                    door = door || (e.kind == EntityKind::Door && e.covers(c, r));
                EXPECT_TRUE(door) << room.name << " is open at " << c << " " << r;
            }
        }
    }
}

// The box holds twelve lines, but a character who fills it reads like a wall of text;
// our people speak in short bursts.
TEST(WorldRooms, PhrasesStayShort) {
    for (const RoomSource& room : loadWorld()) {
        for (const RoomEntity& e : room.entities) {
            // Counts lines after wrapping, so the limit depends on where words break as well as on
            // the length of the phrase.
            for (const std::string& phrase : e.phrases)
                EXPECT_LE(PhraseFit::lineCount(phrase), 6) << room.name << ": " << phrase;
        }
    }
}

TEST(WorldRooms, EveryRoomHasSomeoneToTalkTo) {
    for (const RoomSource& room : loadWorld()) {
        int talkers = 0;
        for (const RoomEntity& e : room.entities)
            talkers += e.kind == EntityKind::Talker;
        EXPECT_GE(talkers, 1) << room.name;
    }
}

} // namespace
