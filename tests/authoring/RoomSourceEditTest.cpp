// The room editor's text edits and its world check, natively (the page runs the same code
// as WebAssembly): every edit changes only what it must and reads back as it meant, and
// the checks see a door without a partner come and go.

#include "authoring/RoomSourceEdit.h"
#include "authoring/WorldSources.h"
#include "rules/TalkerTypes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

const std::string roomsDir = std::string(TQ_SOURCE_DIR) + "/assets/rooms";

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

RoomSource parsed(const std::string& text) {
    RoomSource room;
    std::string error;
    EXPECT_TRUE(parseRoomSource(text, "rm_hut.room", "rm_hut", room, error)) << error;
    return room;
}

// Two line ends to keep as they are: the edits must not turn one into the other.
const std::string hut = "# A hut.\n"
                        "room rm_hut\n"
                        "song townsong\n"
                        "\n"
                        "map\n"
                        "#####\n"
                        "#,,,#\n"
                        "#,.,#\n"
                        "##.##\n"
                        "end\n"
                        "\n"
                        "door  out 2 3 1x1 -> rm_path hut\n"
                        "# the mouse\n"
                        "talker mouse 1 1\n"
                        "say Squeak.\n"
                        "say Road is south.\n"
                        "key 3 2\n";

std::string withLine(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

TEST(RoomSourceEdit, ChangesOnlyTheLinesItMust) {
    const RoomSource room = parsed(hut);
    RoomEntity mouse = room.entities[1];
    RoomEntity door = room.entities[0];
    RoomEntity movedDoor = door;
    movedDoor.col = 2;
    movedDoor.row = 2;
    RoomEntity twoPhrases = mouse;
    twoPhrases.phrases = {"Squeak.", "The road is south."};
    RoomEntity threePhrases = mouse;
    threePhrases.phrases = {"Squeak.", "Road is south.", "Bye."};
    RoomEntity onePhrase = mouse;
    onePhrase.phrases = {"Squeak."};
    RoomEntity boat;
    boat.kind = EntityKind::Boat;
    boat.col = 1;
    boat.row = 2;

    struct Case {
        const char* what;
        std::function<bool(std::string&, std::string&)> edit;
        std::string expected;
    };
    const Case cases[] = {
        {"paint one cell",
         [&](std::string& t, std::string& e) {
             return RoomSourceEdit::paint(t, room, 2, 2, 2, 2, 31, e);
         },
         withLine(hut, "#,.,#", "#,,,#")},
        {"fill a rectangle",
         [&](std::string& t, std::string& e) {
             return RoomSourceEdit::paint(t, room, 1, 1, 3, 2, 0, e);
         },
         withLine(withLine(hut, "#,,,#", "#...#"), "#,.,#", "#...#")},
        {"an unchanged door keeps its spacing",
         [&](std::string& t, std::string& e) {
             return RoomSourceEdit::setEntity(t, room, 0, door, e);
         },
         hut},
        {"a moved door",
         [&](std::string& t, std::string& e) {
             return RoomSourceEdit::setEntity(t, room, 0, movedDoor, e);
         },
         withLine(hut, "door  out 2 3", "door out 2 2")},
        {"one phrase changed",
         [&](std::string& t, std::string& e) {
             return RoomSourceEdit::setEntity(t, room, 1, twoPhrases, e);
         },
         withLine(hut, "say Road", "say The road")},
        {"a phrase added",
         [&](std::string& t, std::string& e) {
             return RoomSourceEdit::setEntity(t, room, 1, threePhrases, e);
         },
         withLine(hut, "south.\n", "south.\nsay Bye.\n")},
        {"a phrase dropped",
         [&](std::string& t, std::string& e) {
             return RoomSourceEdit::setEntity(t, room, 1, onePhrase, e);
         },
         withLine(hut, "say Road is south.\n", "")},
        {"an entity removed with its phrases",
         [&](std::string& t, std::string& e) {
             return RoomSourceEdit::removeEntity(t, room, 1, e);
         },
         withLine(hut, "talker mouse 1 1\nsay Squeak.\nsay Road is south.\n", "")},
        {"an entity added",
         [&](std::string& t, std::string& e) {
             return RoomSourceEdit::setEntity(t, room, -1, boat, e);
         },
         hut + "\nboat 1 2\n"},
    };
    for (const Case& c : cases) {
        std::string text = hut;
        std::string error;
        EXPECT_TRUE(c.edit(text, error)) << c.what << ": " << error;
        EXPECT_EQ(text, c.expected) << c.what;
        // The same edit on Windows line ends keeps them.
        std::string crlf;
        for (char ch : hut)
            crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
        std::string expectedCrlf;
        for (char ch : c.expected)
            expectedCrlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
        EXPECT_TRUE(c.edit(crlf, error)) << c.what << " (CRLF): " << error;
        EXPECT_EQ(crlf, expectedCrlf) << c.what << " (CRLF)";
    }
}

TEST(RoomSourceEdit, RefusesWhatTheRoomToolRefusesAndLeavesTheText) {
    const RoomSource room = parsed(hut);
    RoomEntity door = room.entities[0];
    door.col = 0; // onto the wall
    std::string text = hut;
    std::string error;
    EXPECT_FALSE(RoomSourceEdit::setEntity(text, room, 0, door, error));
    EXPECT_EQ(error, "rm_hut.room:12: door at 0 3 covers the solid tile 1 at 0 3");
    EXPECT_FALSE(RoomSourceEdit::paint(text, room, 3, 2, 3, 2, 1, error)); // a wall under the key
    EXPECT_NE(error.find("key at 3 2 covers the solid tile 1"), std::string::npos) << error;
    EXPECT_EQ(text, hut);
}

TEST(RoomSourceEdit, DeclaresAMapCharacterForATileThatHasNone) {
    // Here '+' is grass, so the tombstone needs a character of its own.
    const std::string grassy =
        withLine(withLine(hut, "song townsong\n", "song townsong\ntile + 31\n"), "#,.,#", "#+.,#");
    const RoomSource room = parsed(grassy);
    std::string text = grassy;
    std::string error;
    ASSERT_TRUE(RoomSourceEdit::paint(text, room, 3, 1, 3, 1, 33, error)) << error;
    EXPECT_EQ(text, withLine(withLine(grassy, "tile + 31\n", "tile a 33\ntile + 31\n"), "#,,,#",
                             "#,,a#"));
    EXPECT_EQ(parsed(text).tiles[1][3], 33);
    EXPECT_EQ(parsed(text).tiles[2][1], 31);
}

TEST(WorldSources, SeesTheWorldAsTheToolsDo) {
    WorldSources world;
    for (const auto& entry : std::filesystem::directory_iterator(roomsDir)) {
        if (entry.path().extension() != ".room")
            continue;
        std::string error;
        ASSERT_TRUE(
            world.setRoom(entry.path().stem().string(), readText(entry.path().string()), error))
            << error;
    }
    ASSERT_EQ(world.names().size(), 9u);
    const WorldSources::Check clean = world.check(kDayHour);
    EXPECT_TRUE(clean.faults.empty()) << clean.faults[0].message;
    EXPECT_TRUE(clean.route.found) << clean.route.failure;

    // A door to nowhere: both tools find it, and it is listed once, at its cell, as what
    // breaks the game; taking it away clears it.
    const RoomSource& castle = *world.room("rm_castle");
    std::string text = *world.text("rm_castle");
    RoomEntity door;
    door.kind = EntityKind::Door;
    door.name = "lost";
    // On planks, and locked so that its lock marks it: nothing but its partner is missing.
    door.col = 5;
    door.row = 6;
    door.locked = true;
    door.destRoom = "rm_town";
    door.destDoor = "nowhere";
    std::string error;
    ASSERT_TRUE(RoomSourceEdit::setEntity(text, castle, -1, door, error)) << error;
    ASSERT_TRUE(world.setRoom("rm_castle", text, error)) << error;
    const WorldSources::Check broken = world.check(kDayHour);
    ASSERT_EQ(broken.faults.size(), 1u);
    for (const WorldSources::Fault& f : broken.faults) {
        EXPECT_EQ(f.room, "rm_castle");
        EXPECT_EQ(f.column, 5);
        EXPECT_EQ(f.row, 6);
        EXPECT_NE(f.message.find("nowhere"), std::string::npos) << f.message;
    }
    EXPECT_EQ(broken.faults[0].tool, "roomgen");
    EXPECT_TRUE(broken.faults[0].error);
    EXPECT_FALSE(broken.faults[0].howToMend.empty());
    const int added = static_cast<int>(castle.entities.size()) - 1;
    ASSERT_TRUE(RoomSourceEdit::removeEntity(text, castle, added, error)) << error;
    ASSERT_TRUE(world.setRoom("rm_castle", text, error));
    EXPECT_TRUE(world.check(kDayHour).faults.empty());
}

} // namespace
