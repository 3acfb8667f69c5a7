// Each kind of fault the world checker knows, planted in an otherwise sound two-room
// world (tests/fixtures/roomcheck), is reported with its room and cell.
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// One planted fault. The room that is changed and the room that is blamed can differ: one_way_door
// edits rm_shore, but it is the town's door that loses its way back.
struct Fault {
    const char* name;
    const char* room;    // file to change
    const char* replace; // text in it
    const char* with;    // what it becomes ("" deletes)
    const char* report;  // a line of the checker's output that must appear
};

// Pixels divided by 32 give the cell in the report: a door at x 160, y 32 is at (5, 1), a key at y
// 640 is in row 20, and a key at x 40 counts as column 1 but is off the grid. The text to replace
// must match the fixture to the letter, and its first match must be the one meant.
const Fault kFaults[] = {
    {"missing_room", "rm_town", "destRoom=\"rm_shore\"", "destRoom=\"rm_nowhere\"",
     "rm_town (5, 1): door 'east' leads to room 'rm_nowhere', which does not exist"},
    {"missing_door", "rm_town", "destDoor=\"west\"", "destDoor=\"north\"",
     "rm_town (5, 1): door 'east' leads to door 'north', which rm_shore does not have"},
    {"one_way_door", "rm_shore", "destRoom=\"rm_town\"", "destRoom=\"rm_shore\"",
     "rm_town (5, 1): door 'east' has no way back"},
    {"door_on_wall", "rm_shore", "<t x=\"0\" y=\"0\" tx=\"6\" ty=\"0\"/>",
     "<t x=\"0\" y=\"1\" tx=\"6\" ty=\"0\"/>",
     "rm_shore (0, 1): door 'west' stands on tile 1, which can never be walked on"},
    // The town's door moved off the edge onto plain floor: nothing shows it is there.
    {"unmarked_inner_door", "rm_town", "<Door x=\"160\" y=\"32\"", "<Door x=\"64\" y=\"32\"",
     "rm_town (2, 1): door 'east' lies inside the room and nothing marks it: put it on a hatch"},
    {"item_outside", "rm_town", "<Key x=\"32\" y=\"64\"/>", "<Key x=\"32\" y=\"640\"/>",
     "rm_town (1, 20): item wkey is outside the room"},
    {"item_off_grid", "rm_town", "<Key x=\"32\" y=\"64\"/>", "<Key x=\"40\" y=\"64\"/>",
     "rm_town (1, 2): item wkey is not on the 32-pixel cell grid"},
    {"player_on_wall", "rm_town", "<Tarvik x=\"32\" y=\"32\"/>", "<Tarvik x=\"0\" y=\"32\"/>",
     "rm_town (0, 1): the player stands on tile 1, which can never be walked on"},
    {"unknown_song", "rm_shore", "song=\"beachsong\"", "song=\"Beachsong\"",
     "rm_shore: unknown song 'Beachsong'"},
    {"unknown_type", "rm_shore", "type=\"mermaid\"", "type=\"Mermaid\"",
     "rm_shore (3, 0): unknown talker type 'Mermaid'"},
    {"no_phrases", "rm_shore", "phrases=\"1\"", "phrases=\"0\"",
     "rm_shore (3, 0): talker 'mermaid' has nothing to say"},
    {"phrase_too_long", "rm_shore", "phrase0=\"Blub.\"",
     // Thirteen nine-letter words: one line each after wrapping.
     "phrase0=\"aaaaaaaaa bbbbbbbbb ccccccccc ddddddddd eeeeeeeee fffffffff ggggggggg "
     "hhhhhhhhh iiiiiiiii jjjjjjjjj kkkkkkkkk lllllllll mmmmmmmmm\"",
     "rm_shore (3, 0): talker 'mermaid' phrase0 needs 13 lines; the text box has 12"},
    {"missing_glyph", "rm_shore", "phrase0=\"Blub.\"", "phrase0=\"Blub #1\"",
     "rm_shore (3, 0): talker 'mermaid' phrase0 uses '#', which the font does not have"},
    {"wrapped_line_begins_with_space", "rm_shore", "phrase0=\"Blub.\"",
     "phrase0=\"Blub blub. Blub.\"",
     "rm_shore (3, 0): talker 'mermaid' phrase0: wrapped line 2 begins with a space"},
    {"word_cut_by_wrap", "rm_shore", "phrase0=\"Blub.\"", "phrase0=\"Blubblubblub.\"",
     "rm_shore (3, 0): talker 'mermaid' phrase0: the wrap cuts the word 'Blubblubblub.'"},
    {"unreachable_room", "rm_town", "destRoom=\"rm_shore\" destDoor=\"west\"",
     "destRoom=\"rm_town\" destDoor=\"east\"", "rm_shore: cannot be reached from rm_town"},
    {"crown_out_of_reach", "rm_shore", "<Crown x=\"160\" y=\"32\"/>", "<Crown x=\"0\" y=\"0\"/>",
     "the game cannot be finished: the crown cannot be reached"},
    {"key_behind_gate", "rm_town", "<Key x=\"32\" y=\"64\"/>", "<Key x=\"128\" y=\"64\"/>",
     "the game cannot be finished: the key cannot be reached"},
};

// GoogleTest finds this through the namespace of Fault, so the two must stay together. Without it
// a parameter would be printed as raw bytes.
void PrintTo(const Fault& fault, std::ostream* out) {
    *out << fault.name;
}

class RoomCheckFaults : public ::testing::TestWithParam<Fault> {};

} // namespace

TEST_P(RoomCheckFaults, AreReported) {
    const Fault& fault = GetParam();
    // Each fault gets its own copy of the world, so the fixture stays unchanged and faults cannot
    // mix.
    TempDir world;
    std::filesystem::create_directory(world.file("res"));
    // Both rooms are written, changed or not: a door leading to a room left out would be a fault
    // of its own.
    for (const char* room : {"rm_town", "rm_shore"}) {
        std::string text = readText(std::string(TQ_FIXTURES) + "/roomcheck/res/" + room + ".oel");
        if (std::string(room) == fault.room) {
            const std::size_t at = text.find(fault.replace);
            // Stops if the fixture no longer holds the text; replace would throw when given npos
            // as its position.
            ASSERT_NE(std::string::npos, at) << fault.replace;
            text.replace(at, std::string(fault.replace).size(), fault.with);
        }
        writeFile(world.file("res/") + room + ".oel", text);
    }
    std::string output;
    // The checker returns 1 when it has something to report; the sound world further down must
    // give 0.
    EXPECT_EQ(1, runCommand(std::string(TQ_ROOMCHECK) + " " + world.path, &output));
    // The report may stand among others, because one change can break several rules: sending the
    // town's door elsewhere also cuts off the shore.
    EXPECT_NE(std::string::npos, output.find(fault.report)) << output;
}

// The fault's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, RoomCheckFaults, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RoomCheck, SoundWorldPassesWithItsShortestRoute) {
    std::string output;
    ASSERT_EQ(0, runCommand(std::string(TQ_ROOMCHECK) + " " TQ_FIXTURES "/roomcheck", &output))
        << output;
    // The player starts at (1, 1) with the key below at (1, 2). Down takes the key, Right and Up
    // lead to (2, 1), three steps Right reach the door at (5, 1), and five more go from the
    // shore's door at (0, 1) to the crown at (5, 1): 3 + 3 + 5 = 11. The steps are compared as
    // text, so a different route of the same length would fail too.
    EXPECT_NE(
        std::string::npos,
        output.find(
            "route: 11 "
            "moves\nDown\nRight\nUp\nRight\nRight\nRight\nRight\nRight\nRight\nRight\nRight\n"))
        << output;
    EXPECT_NE(std::string::npos, output.find("2 rooms, 0 problems")) << output;
}
