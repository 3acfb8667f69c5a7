// Two pictures of the world that must agree: the one the room sources predict (what the
// room tool and the editor check) and the one the game's own loader builds from the room
// files the build wrote (what tarvik-roomcheck checks), room by room.
#include "TestFiles.h"
#include "authoring/RoomMap.h"
#include "authoring/RoomSource.h"
#include "rules/TalkerTypes.h"
#include "tools/roomcheck/LoadedWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<RoomSource> sources() {
    std::vector<RoomSource> rooms;
    const std::filesystem::path dir = std::filesystem::path(TQ_SOURCE_DIR) / "assets" / "rooms";
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".room")
            continue;
        RoomSource room;
        std::string error;
        EXPECT_TRUE(parseRoomSource(readText(entry.path().string()), entry.path().string(),
                                    entry.path().stem().string(), room, error))
            << error;
        rooms.push_back(room);
    }
    return rooms;
}

const char* kindName(MapThing::Kind kind) {
    switch (kind) {
    case MapThing::Kind::Player:
        return "player";
    case MapThing::Kind::Door:
        return "door";
    case MapThing::Kind::Talker:
        return "talker";
    case MapThing::Kind::Item:
        return "item";
    }
    return "?";
}

// A thing as one line, everything the checks read of it.
std::string describe(const MapThing& t) {
    std::string s =
        std::string(kindName(t.kind)) + " at " + std::to_string(t.x) + "," + std::to_string(t.y);
    if (t.kind == MapThing::Kind::Door)
        s += " " + t.name + " " + std::to_string(t.widthCells) + "x" +
             std::to_string(t.heightCells) + " -> " + t.destRoom + " " + t.destDoor +
             (t.locked ? " locked" : "");
    if (t.kind == MapThing::Kind::Talker) {
        s += " " + t.type + " voice " + std::to_string(t.voice) + (t.visible ? "" : " unseen");
        for (const std::string& p : t.phrases)
            s += " | " + p;
    }
    if (t.kind == MapThing::Kind::Item)
        s += " " + std::string(itemName(t.item).keyword);
    return s;
}

TEST(TwoPicturesOfTheWorld, TheSourcesPredictWhatTheGamesLoaderBuilds) {
    // At night every talker is there, as the sources' picture has them.
    const LoadedWorld loaded = loadWorld(TQ_BINARY_DIR, kNightHour);
    EXPECT_TRUE(loaded.loadErrors.empty()) << loaded.loadErrors[0];
    const WorldMap predicted = mapOf(sources());
    ASSERT_FALSE(predicted.rooms.empty());
    ASSERT_EQ(loaded.map.rooms.size(), predicted.rooms.size())
        << "every source has its room file, and no other room file is there";
    for (const MapRoom& want : predicted.rooms) {
        SCOPED_TRACE(want.name);
        const MapRoom* got = loaded.map.room(want.name);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->song, want.song);
        EXPECT_EQ(got->widthCells, want.widthCells);
        EXPECT_EQ(got->heightCells, want.heightCells);
        EXPECT_EQ(got->tiles, want.tiles);
        std::vector<std::string> gotThings, wantThings;
        for (const MapThing& t : got->things)
            gotThings.push_back(describe(t));
        for (const MapThing& t : want.things)
            wantThings.push_back(describe(t));
        EXPECT_EQ(gotThings, wantThings);
    }
}

} // namespace
