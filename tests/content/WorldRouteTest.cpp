// The world's rooms as a whole: they parse, their text fits, their doors pair up, and the
// game can be won along the intended chain key -> boat -> crown.

#include "TestFiles.h"
#include "authoring/DoorLinks.h"
#include "authoring/PhraseFit.h"
#include "authoring/RoomMap.h"
#include "authoring/RoomSource.h"
#include "authoring/WinningRoute.h"
#include "rules/TileTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

// Every room of the world is a source in assets/rooms/.
std::vector<std::string> roomNames() {
    std::vector<std::string> names;
    const std::filesystem::path dir = std::filesystem::path(TQ_SOURCE_DIR) / "assets" / "rooms";
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().extension() == ".room")
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<RoomSource> loadWorld() {
    std::vector<RoomSource> rooms;
    for (const std::string& name : roomNames()) {
        const std::string file = std::string(TQ_SOURCE_DIR) + "/assets/rooms/" + name + ".room";
        RoomSource room;
        std::string error;
        EXPECT_TRUE(parseRoomSource(readText(file), file, name, room, error)) << error;
        rooms.push_back(room);
    }
    return rooms;
}

const RoomEntity* talkerAt(const RoomSource& room, int c, int r) {
    for (const RoomEntity& e : room.entities) {
        if (e.kind == EntityKind::Talker && e.col == c && e.row == r)
            return &e;
    }
    return nullptr;
}

// The world checker's own search, on the sources, with every talker in the way (as a
// ghost is at night).
WinningRoute searchRoute(const std::vector<RoomSource>& rooms, std::set<Item> withheld = {}) {
    RouteOptions options;
    options.withheld = std::move(withheld);
    return findWinningRoute(mapOf(rooms), options);
}

TEST(WorldRooms, AllNineParseWithFittingTextAndPairedDoors) {
    const std::vector<RoomSource> rooms = loadWorld();
    ASSERT_EQ(rooms.size(), roomNames().size());
    // The story's nine rooms are among them.
    const std::vector<std::string> names = roomNames();
    for (const char* story : {"rm_town", "rm_castle", "rm_path", "rm_cave", "rm_scarycave",
                              "rm_grave", "rm_limbo", "rm_beach", "rm_altar"})
        EXPECT_NE(std::find(names.begin(), names.end(), story), names.end()) << story;
    for (const RoomSource& room : rooms) {
        for (const std::string& problem : checkRoomText(room))
            ADD_FAILURE() << problem;
    }
    for (const std::string& problem : checkDoorLinks(rooms))
        ADD_FAILURE() << problem;
}

TEST(WorldRooms, TheGameCanBeWonAlongTheChain) {
    const WinningRoute route = searchRoute(loadWorld());
    EXPECT_TRUE(route.found) << route.failure;
    for (const std::string& name : roomNames())
        EXPECT_EQ(route.roomsSeen.count(name), 1u) << name << " is never reached";
}

TEST(WorldRooms, TheKeyAndTheBoatAreBothNeeded) {
    const std::vector<RoomSource> rooms = loadWorld();
    const WinningRoute noKey = searchRoute(rooms, {Item::Key});
    EXPECT_FALSE(noKey.found);
    EXPECT_EQ(noKey.failure, "the game cannot be finished: the key cannot be reached");
    EXPECT_EQ(noKey.roomsSeen.count("rm_beach"), 0u);
    EXPECT_EQ(noKey.roomsSeen.count("rm_castle"), 0u);

    const WinningRoute noBoat = searchRoute(rooms, {Item::Boat});
    EXPECT_FALSE(noBoat.found);
    EXPECT_EQ(noBoat.failure, "the game cannot be finished: the boat cannot be reached");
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
            for (int r = e.row - 1; r <= e.row + e.heightCells; ++r) {
                for (int c = e.col - 1; c <= e.col + e.widthCells; ++c) {
                    const bool side = (r >= e.row && r < e.row + e.heightCells) !=
                                      (c >= e.col && c < e.col + e.widthCells);
                    if (side && !e.covers(c, r) && canEverWalk(room.tileAt(c, r)) &&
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
                if (!edge || !canEverWalk(room.tiles[r][c]))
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
