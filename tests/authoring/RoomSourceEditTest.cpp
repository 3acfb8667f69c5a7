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

// TQ_SOURCE_DIR has to be defined outside this file. The world test reads the rooms kept under it,
// so adding, renaming or changing a room there can change that test's outcome, while the edit
// tests depend only on the text below.
const std::string roomsDir = std::string(TQ_SOURCE_DIR) + "/assets/rooms";

// Binary mode keeps the line ends as they are on disk, which matters because the edits must
// preserve them. A file that cannot be opened gives an empty string, not an error.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The parser is told the file is rm_hut.room, which is why that name opens the error expected
// further down. The function returns a value, so it cannot use an ASSERT: a failed parse is
// recorded and the room comes back as the parser left it.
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

// Replaces the first occurrence only, and works on a copy, so calls can be nested to build an
// expected text from several changes. The searched text must be there: otherwise find gives npos
// and replace throws std::out_of_range. It may be part of a line or span several.
std::string withLine(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

// Each case makes one edit on a fresh copy of the hut and compares the whole text, so a stray
// change in a comment, a blank line or the spacing fails as surely as a wrong edit.
TEST(RoomSourceEdit, ChangesOnlyTheLinesItMust) {
    const RoomSource room = parsed(hut);
    // Entities are numbered in source order: 0 is the door, 1 the mouse and 2 the key. The same
    // numbers go to setEntity and removeEntity below.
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

    // The edit takes the text to change in place and a string for the error, and returns whether
    // it was accepted.
    struct Case {
        const char* what;
        std::function<bool(std::string&, std::string&)> edit;
        std::string expected;
    };
    // The lambdas hold the room and the entities above by reference, so those must outlive the
    // table and stay unchanged while it runs.
    const Case cases[] = {
        {"paint one cell",
         [&](std::string& t, std::string& e) {
             // The arguments are first column, first row, last column, last row and tile. Cell (2,
             // 2) is the '.' in the row "#,.,#", and tile 31 is written as ',', the character the
             // map already reads that way.
             return RoomSourceEdit::paint(t, room, 2, 2, 2, 2, 31, e);
         },
         withLine(hut, "#,.,#", "#,,,#")},
        {"fill a rectangle",
         [&](std::string& t, std::string& e) {
             // Both corners belong to the rectangle: columns 1 to 3 of rows 1 and 2, six cells in
             // all. The walls at columns 0 and 4 stay.
             return RoomSourceEdit::paint(t, room, 1, 1, 3, 2, 0, e);
         },
         withLine(withLine(hut, "#,,,#", "#...#"), "#,.,#", "#...#")},
        {"an unchanged door keeps its spacing",
         [&](std::string& t, std::string& e) {
             // The hut's door line has two spaces after its keyword. Setting an entity to what it
             // already is must leave the line as typed, not write it afresh.
             return RoomSourceEdit::setEntity(t, room, 0, door, e);
         },
         hut},
        {"a moved door",
         [&](std::string& t, std::string& e) {
             // Once a value differs the line is written anew in the plain form, so the double
             // space shrinks to one.
             return RoomSourceEdit::setEntity(t, room, 0, movedDoor, e);
         },
         withLine(hut, "door  out 2 3", "door out 2 2")},
        {"one phrase changed",
         [&](std::string& t, std::string& e) {
             // The talker's own line and the phrase that stayed the same are not touched; just the
             // second say line differs.
             return RoomSourceEdit::setEntity(t, room, 1, twoPhrases, e);
         },
         withLine(hut, "say Road", "say The road")},
        {"a phrase added",
         [&](std::string& t, std::string& e) {
             // The extra phrase goes right after the last say line of the talker and before the
             // key. Placed after the key it would no longer follow its talker.
             return RoomSourceEdit::setEntity(t, room, 1, threePhrases, e);
         },
         withLine(hut, "south.\n", "south.\nsay Bye.\n")},
        {"a phrase dropped",
         [&](std::string& t, std::string& e) {
             // A shorter list of phrases takes the surplus say line out whole, leaving no empty
             // line behind.
             return RoomSourceEdit::setEntity(t, room, 1, onePhrase, e);
         },
         withLine(hut, "say Road is south.\n", "")},
        {"an entity removed with its phrases",
         [&](std::string& t, std::string& e) {
             // The say lines belong to the talker and go with it, but the comment "# the mouse"
             // above it stays.
             return RoomSourceEdit::removeEntity(t, room, 1, e);
         },
         withLine(hut, "talker mouse 1 1\nsay Squeak.\nsay Road is south.\n", "")},
        {"an entity added",
         [&](std::string& t, std::string& e) {
             // Index -1 means a new entity. It goes at the end of the text, with a blank line
             // between it and the key.
             return RoomSourceEdit::setEntity(t, room, -1, boat, e);
         },
         hut + "\nboat 1 2\n"},
    };
    // Every case runs twice, once with each kind of line end. The parsed room comes from the text
    // with plain line ends both times, so an edit must find its lines by what the room records and
    // not by byte offsets that the extra '\r' would shift.
    for (const Case& c : cases) {
        std::string text = hut;
        std::string error;
        EXPECT_TRUE(c.edit(text, error)) << c.what << ": " << error;
        EXPECT_EQ(text, c.expected) << c.what;
        // The same edit on Windows line ends keeps them.
        std::string crlf;
        for (char ch : hut)
            crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
        // The expected text is converted in the same way as the input, so a line that the edit
        // adds or rewrites with a bare '\n' shows up as a difference.
        std::string expectedCrlf;
        for (char ch : c.expected)
            expectedCrlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
        EXPECT_TRUE(c.edit(crlf, error)) << c.what << " (CRLF): " << error;
        EXPECT_EQ(crlf, expectedCrlf) << c.what << " (CRLF)";
    }
}

// The two refused edits share one text, so the comparison at the end proves that neither left a
// partial change.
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

// A tile without a character gets a new tile line, placed before the one already there, and the
// map uses the new letter. Taking '+' instead would turn the grass painted with it into
// tombstones.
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
    // Tiles are indexed by row and then column, the reverse of the order paint takes. Reading both
    // cells back shows that the new letter means 33 and that '+' still means 31.
    EXPECT_EQ(parsed(text).tiles[1][3], 33);
    EXPECT_EQ(parsed(text).tiles[2][1], 31);
}

// Loads the rooms on disk, expects no faults, then adds a single bad door and takes it away again.
// Starting from a world without faults is what lets the later count of one be blamed on that door.
TEST(WorldSources, SeesTheWorldAsTheToolsDo) {
    WorldSources world;
    // The order in which a directory is listed is unspecified, so the world has to accept its
    // rooms in any order. Files with another extension are passed over.
    for (const auto& entry : std::filesystem::directory_iterator(roomsDir)) {
        if (entry.path().extension() != ".room")
            continue;
        // The file's name without its extension is the name the room is stored under.
        std::string error;
        ASSERT_TRUE(
            world.setRoom(entry.path().stem().string(), readText(entry.path().string()), error))
            << error;
    }
    // A fixed count guards against an empty or partly read directory, which might otherwise pass
    // the checks below. It has to be raised or lowered when a room is added or removed.
    ASSERT_EQ(world.names().size(), 9u);
    const WorldSources::Check clean = world.check(kDayHour);
    // The message after << is evaluated only when the expectation fails, so faults[0] is not read
    // from an empty list.
    EXPECT_TRUE(clean.faults.empty()) << clean.faults[0].message;
    EXPECT_TRUE(clean.route.found) << clean.route.failure;

    // A door to nowhere: both tools find it, and it is listed once, at its cell, as what
    // breaks the game; taking it away clears it.
    const RoomSource& castle = *world.room("rm_castle");
    // A copy to edit: the world learns of a change only when the text is handed back through
    // setRoom.
    std::string text = *world.text("rm_castle");
    RoomEntity door;
    door.kind = EntityKind::Door;
    door.name = "lost";
    // On planks, and locked so that its lock marks it: nothing but its partner is missing.
    door.col = 5;
    // Cell (5, 6) is where the fault must be reported, so the loop below repeats these two
    // numbers.
    door.row = 6;
    door.locked = true;
    // The destination room exists and only the door in it does not, so the fault is about the
    // missing partner and not about a missing room.
    door.destRoom = "rm_town";
    door.destDoor = "nowhere";
    std::string error;
    ASSERT_TRUE(RoomSourceEdit::setEntity(text, castle, -1, door, error)) << error;
    ASSERT_TRUE(world.setRoom("rm_castle", text, error)) << error;
    const WorldSources::Check broken = world.check(kDayHour);
    // This must stop the test on failure, because faults[0] is read after the loop. A count of two
    // would mean that the same door had been reported twice.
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
    // The castle is a reference into the world and is relied on to show the room as setRoom last
    // stored it. The new door was appended, so it is the last entity: with n entities its index is
    // n - 1.
    const int added = static_cast<int>(castle.entities.size()) - 1;
    ASSERT_TRUE(RoomSourceEdit::removeEntity(text, castle, added, error)) << error;
    ASSERT_TRUE(world.setRoom("rm_castle", text, error));
    EXPECT_TRUE(world.check(kDayHour).faults.empty());
}

} // namespace

// Whole-room edits: the map grows or shrinks with every entity moving with its cell, the
// name, the song and the order change in their own lines, and doors follow a room or a
// door that is renamed.
TEST(RoomSourceEdit, WholeRoomEditsChangeOnlyTheLinesTheyMust) {
    const RoomSource room = parsed(hut);
    const std::string hutMap = "#####\n#,,,#\n#,.,#\n##.##\n";
    // The resize edits need somewhere to put the entities that fall outside the map. The cases
    // here check the text alone; the refusal test below checks this list.
    std::vector<std::string> outside;
    struct Case {
        const char* what;
        std::function<bool(std::string&, std::string&)> edit;
        std::string expected;
    };
    // In the reorder cases the second number is the step: -1 swaps an entity with the one before
    // it and 1 with the one after. Phrases travel with their talker, while the comment line
    // between mouse and door keeps its place between the two.
    const Case cases[] = {
        {"a column of grass on the west",
         [&](std::string& t, std::string& e) {
             // The four numbers are the columns or rows added on the west, north, east and south,
             // then comes the tile that fills them. A column on the west shifts every cell by one,
             // so the door goes from 2 3 to 3 3, the mouse from 1 1 to 2 1 and the key from 3 2 to
             // 4 2.
             return RoomSourceEdit::resize(t, room, 1, 0, 0, 0, 31, false, outside, e);
         },
         withLine(withLine(withLine(withLine(hut, hutMap, ",#####\n,#,,,#\n,#,.,#\n,##.##\n"),
                                    "door  out 2 3", "door out 3 3"),
                           "talker mouse 1 1", "talker mouse 2 1"),
                  "key 3 2", "key 4 2")},
        {"a row of tombstones on top",
         [&](std::string& t, std::string& e) {
             // A row on top moves every entity down by one. No tile line is added, because '+'
             // already stands for tile 33 in this room.
             return RoomSourceEdit::resize(t, room, 0, 1, 0, 0, 33, false, outside, e);
         },
         withLine(withLine(withLine(withLine(hut, hutMap, "+++++\n" + hutMap), "door  out 2 3",
                                    "door out 2 4"),
                           "talker mouse 1 1", "talker mouse 1 2"),
                  "key 3 2", "key 3 3")},
        {"the east column taken off, the key with it when asked",
         [&](std::string& t, std::string& e) {
             // A negative number cuts: five columns less two leaves columns 0 to 2. The key at
             // column 3 falls outside and is removed because the flag is true. Nothing shifts, so
             // the door keeps even its double space.
             return RoomSourceEdit::resize(t, room, 0, 0, -2, 0, 0, true, outside, e);
         },
         withLine(withLine(hut, hutMap, "###\n#,,\n#,.\n##.\n"), "key 3 2\n", "")},
        {"a door that led to a room follows its new name",
         [&](std::string& t, std::string& e) {
             // With both door names empty only the room is matched and replaced, and the door
             // keeps its partner's name "hut".
             return RoomSourceEdit::retarget(t, room, "rm_path", "", "rm_road", "", e);
         },
         withLine(hut, "door  out 2 3 1x1 -> rm_path hut", "door out 2 3 1x1 -> rm_road hut")},
        {"a door that led to a renamed door follows it",
         [&](std::string& t, std::string& e) {
             // With a door name given, the room and the door must both match, and the partner's
             // name changes while the room stays.
             return RoomSourceEdit::retarget(t, room, "rm_path", "hut", "rm_path", "shed", e);
         },
         withLine(hut, "door  out 2 3 1x1 -> rm_path hut", "door out 2 3 1x1 -> rm_path shed")},
        {"a door to another door is left alone",
         [&](std::string& t, std::string& e) {
             // The hut's door leads to "hut" and not to "gate", so nothing matches. That still
             // counts as success, with the text unchanged.
             return RoomSourceEdit::retarget(t, room, "rm_path", "gate", "rm_path", "x", e);
         },
         hut},
        {"the doors to a deleted room removed",
         [&](std::string& t, std::string& e) {
             return RoomSourceEdit::removeDoorsTo(t, room, "rm_path", e);
         },
         withLine(hut, "door  out 2 3 1x1 -> rm_path hut\n", "")},
        {"the song",
         [&](std::string& t, std::string& e) {
             return RoomSourceEdit::setSong(t, room, "cavesong", e);
         },
         withLine(hut, "song townsong", "song cavesong")},
        {"the mouse before the door, its comment and phrases with it",
         [&](std::string& t, std::string& e) { return RoomSourceEdit::reorder(t, room, 1, -1, e); },
         withLine(hut,
                  "door  out 2 3 1x1 -> rm_path hut\n# the mouse\ntalker mouse 1 1\nsay "
                  "Squeak.\nsay Road is south.\n",
                  "talker mouse 1 1\nsay Squeak.\nsay Road is south.\n# the mouse\ndoor  out 2 3 "
                  "1x1 -> rm_path hut\n")},
        {"the key after the mouse is the mouse before the key",
         [&](std::string& t, std::string& e) { return RoomSourceEdit::reorder(t, room, 1, 1, e); },
         withLine(hut, "talker mouse 1 1\nsay Squeak.\nsay Road is south.\nkey 3 2\n",
                  "key 3 2\ntalker mouse 1 1\nsay Squeak.\nsay Road is south.\n")},
    };
    // The room was parsed from the hut, so every case must start from that same text. Running one
    // edit on the result of another would leave the room's lines and positions out of date.
    for (const Case& c : cases) {
        std::string text = hut;
        std::string error;
        EXPECT_TRUE(c.edit(text, error)) << c.what << ": " << error;
        EXPECT_EQ(text, c.expected) << c.what;
    }
}

TEST(RoomSourceEdit, AResizeThatWouldLoseAnEntityIsRefusedAndNamesIt) {
    const RoomSource room = parsed(hut);
    std::string text = hut;
    std::string error;
    std::vector<std::string> outside;
    // Two rows off the top: the mouse at row 1 falls outside, the door and key stay.
    EXPECT_FALSE(RoomSourceEdit::resize(text, room, 0, -2, 0, 0, 0, false, outside, error));
    // A refusal leaves the text alone but still fills the list, so a caller can show what would be
    // lost and then ask again with the flag set.
    EXPECT_EQ(text, hut);
    EXPECT_EQ(outside, std::vector<std::string>({"talker mouse 1 1"}));
    EXPECT_NE(error.find("talker mouse 1 1"), std::string::npos) << error;
    // With consent it goes, its phrases with it; the comment before it stays.
    EXPECT_TRUE(RoomSourceEdit::resize(text, room, 0, -2, 0, 0, 0, true, outside, error)) << error;
    // Rows 0 and 1 are gone, so the row of everything left drops by two: the door goes from 3 to 1
    // and the key from 2 to 0, which is still inside the map.
    EXPECT_EQ(text,
              withLine(withLine(withLine(withLine(hut, "#####\n#,,,#\n", ""),
                                         "talker mouse 1 1\nsay Squeak.\nsay Road is south.\n", ""),
                                "door  out 2 3", "door out 2 1"),
                       "key 3 2", "key 3 0"));
    // A room of no cells is no room.
    EXPECT_FALSE(RoomSourceEdit::resize(text, parsed(hut), -5, 0, 0, 0, 0, true, outside, error));
}

TEST(RoomSourceEdit, AResizeDeclaresAMapCharacterForATileThatHasNone) {
    // Here '+' is grass, so the tombstones of a new row on top need a character.
    const std::string grassy = withLine(hut, "song townsong\n", "song townsong\ntile + 31\n");
    std::string text = grassy;
    std::string error;
    std::vector<std::string> outside;
    ASSERT_TRUE(RoomSourceEdit::resize(text, parsed(grassy), 0, 1, 0, 0, 33, false, outside, error))
        << error;
    // The new row is written with the new letter, and its tile line stands above the map that uses
    // it. The entities move down by one as in any resize at the top.
    EXPECT_EQ(text, withLine(withLine(withLine(withLine(withLine(grassy, "tile + 31\n",
                                                                 "tile a 33\ntile + 31\n"),
                                                        "map\n", "map\naaaaa\n"),
                                               "door  out 2 3", "door out 2 4"),
                                      "talker mouse 1 1", "talker mouse 1 2"),
                             "key 3 2", "key 3 3"));
    EXPECT_EQ(parsed(text).tiles[0][0], 33);
}

TEST(RoomSourceEdit, ARenamedRoomsDoorsIntoItselfFollowItsName) {
    // The door now leads back into its own room, the one case where a room's own text holds its
    // name twice.
    const std::string selfDoor = withLine(hut, "-> rm_path hut", "-> rm_hut out");
    std::string text = selfDoor;
    std::string error;
    ASSERT_TRUE(RoomSourceEdit::rename(text, parsed(selfDoor), "rm_shed", error)) << error;
    // If only the room line changed, the door would go on pointing to a name that no longer
    // exists. The door line is rewritten and loses its double space, as after any change.
    EXPECT_EQ(text, withLine(withLine(selfDoor, "room rm_hut", "room rm_shed"),
                             "door  out 2 3 1x1 -> rm_hut out", "door out 2 3 1x1 -> rm_shed out"));
    // The name must be one the room tool reads.
    text = hut;
    // A space would split the name into two words on the room line, so it is refused before
    // anything is written.
    EXPECT_FALSE(RoomSourceEdit::rename(text, parsed(hut), "rm shed", error));
    EXPECT_EQ(text, hut);
}

TEST(RoomSourceEdit, ANewRoomsDoorGoesOnTheSideAsked) {
    // West is the side newRoom itself uses, so the two must give the same text to the letter.
    EXPECT_EQ(RoomSourceEdit::newRoomOnSide("rm_a", "townsong", 5, 4, "west", "rm_b", "d"),
              RoomSourceEdit::newRoom("rm_a", "townsong", 5, 4, "rm_b", "d"));
    struct Case {
        const char* side;
        int col, row;
        const char* player;
    };
    // In a room of 5 by 4 cells the door sits at the middle of its side: row 4 / 2 = 2 on the west
    // and east, column 5 / 2 = 2 on the north and south. The far sides are column 4 and row 3. The
    // player stands one cell inward from the door.
    for (const Case& c : {Case{"west", 0, 2, "player 1 2"}, Case{"east", 4, 2, "player 3 2"},
                          Case{"north", 2, 0, "player 2 1"}, Case{"south", 2, 3, "player 2 2"}}) {
        const std::string text =
            RoomSourceEdit::newRoomOnSide("rm_a", "townsong", 5, 4, c.side, "rm_b", "d");
        RoomSource room;
        std::string error;
        ASSERT_TRUE(parseRoomSource(text, "rm_a.room", "rm_a", room, error)) << c.side << error;
        // Starting at -1 makes a side that sideDoorCell leaves unset fail the comparison.
        int col = -1, row = -1;
        RoomSourceEdit::sideDoorCell(c.side, 5, 4, col, row);
        EXPECT_EQ(std::make_pair(col, row), std::make_pair(c.col, c.row)) << c.side;
        // The door is the second entity of the new room's source, and it is named after its side.
        const RoomEntity& door = room.entities[1];
        EXPECT_EQ(door.name, c.side);
        EXPECT_EQ(std::make_pair(door.col, door.row), std::make_pair(c.col, c.row)) << c.side;
        // The door's cell lies on the outer edge and must be floor, since a door on a solid tile
        // is refused.
        EXPECT_EQ(room.tiles[c.row][c.col], 0) << c.side;
        // The line end is part of the search, so that a longer number beginning with the same
        // digit does not match.
        EXPECT_NE(text.find(std::string(c.player) + "\n"), std::string::npos) << c.side;
    }
    // An unknown side gives an empty text in place of a room.
    EXPECT_EQ(RoomSourceEdit::newRoomOnSide("rm_a", "townsong", 5, 4, "up", "rm_b", "d"), "");
}
