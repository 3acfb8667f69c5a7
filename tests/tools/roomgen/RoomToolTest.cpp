// The room tool as the build runs it: broken sources stop it with file:line and a
// reason, and a sound source becomes exactly the room file the game expects.

#include "TestFiles.h"

#include "game/RoomLoader.h"

#include <gtest/gtest.h>
#include <rapidxml/rapidxml.hpp>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// Holds the good and bad sources the tests name by file stem. The expected line in each broken
// case is tied to the layout of its fixture, so adding or removing a line there means changing the
// case too.
const std::string fixtures = std::string(TQ_FIXTURES) + "/rooms";

// Joins the arguments to the tool's path as they are, so callers put the spaces between flags and
// files themselves. The tests compare the result with exactly 1 for a refusal rather than with
// non-zero, so another failing status does not pass as one.
int runTool(const std::string& args, std::string* output) {
    return runCommand(std::string(TQ_ROOMGEN) + " " + args, output);
}

// One source the tool must refuse: `name` is both the file's stem under bad/ and the label of a
// failure, `flags` may be empty, `line` counts from 1, and `message` may be just the start of the
// reason, as in "key at 1 9 is outside".
struct BrokenSource {
    const char* name;
    const char* flags;
    int line;
    const char* message;
};

TEST(RoomTool, RejectsBrokenSourcesWithFileLineAndReason) {
    const BrokenSource cases[] = {
        {"unknown_char", "", 6, "unknown map character '?' in column 2"},
        {"ragged", "", 7, "map row is 4 characters wide, the first row is 5"},
        {"map_without_end", "", 4, "map has no 'end' line"},
        {"unknown_keyword", "", 12, "unknown keyword 'dragon'"},
        {"missing_field", "", 11, "'door': missing size"},
        {"door_no_arrow", "", 11, "'door': expected '->' before the destination"},
        {"bad_door_size", "", 11, "bad door size '0x1'"},
        {"bad_number", "", 11, "bad number '1x' for the column"},
        {"door_outside", "", 11, "door at 4 2 is outside the 5 x 4 map"},
        {"item_outside", "", 11, "key at 1 9 is outside"},
        {"player_outside", "", 11, "player at 5 1 is outside"},
        {"solid_door", "", 11, "door at 0 1 covers the solid tile 1"},
        {"duplicate_player", "", 12, "second player start"},
        {"duplicate_door", "", 12, "second door named 'a'"},
        {"unknown_tile_id", "", 3, "unknown tile id 12"},
        {"unknown_talker_type", "", 11, "unknown talker type 'Bird'"},
        {"unknown_song", "", 2, "unknown song 'jazz'"},
        {"missing_song", "", 1, "missing 'song' line"},
        {"say_without_talker", "", 11, "'say' without a talker"},
        {"talker_no_phrases", "", 11, "talker has no phrases"},
        {"name_mismatch", "", 1, "room is named 'rm_elsewhere' but its file says 'name_mismatch'"},
        {"phrase_too_long", "--check-text", 12, "phrase needs 13 lines, the text box has 12"},
        {"phrase_bad_char", "--check-text", 12, "character '#' is not in the font"},
        // "The castle" fills the first line; the space after it opens the second.
        {"phrase_space_wrap", "--check-text", 12, "wrapped line 2 begins with a space"},
        {"phrase_cut_word", "--check-text", 12, "the wrap cuts the word 'unimpressed.'"},
        {"broken_link", "--check-links", 11, "door 'east' leads to the unknown room 'rm_nowhere'"},
    };
    // Each source gets its own run, so one refusal cannot hide another.
    for (const BrokenSource& c : cases) {
        const std::string file = fixtures + "/bad/" + c.name + ".room";
        std::string output;
        EXPECT_EQ(runTool(std::string(c.flags) + " " + file, &output), 1) << c.name;
        // For "ragged" this gives ".../bad/ragged.room:7: map row is 4 characters wide, the first
        // row is 5". It is searched for in the output, not compared with the whole of it, so other
        // text around it does no harm.
        const std::string expected = file + ":" + std::to_string(c.line) + ": " + c.message;
        EXPECT_NE(output.find(expected), std::string::npos)
            << c.name << ": expected \"" << expected << "\" in:\n"
            << output;
    }
}

// A room of width x height cells, all of `fill`, with the statements after its map.
std::string roomSource(const std::string& name, int width, int height, char fill,
                       const std::string& statements) {
    std::string text = "room " + name + "\nsong townsong\nmap\n";
    for (int r = 0; r < height; ++r)
        text += std::string(static_cast<std::size_t>(width), fill) + "\n";
    return text + "end\n" + statements;
}

// Adds no separator: `line` must bring its own newline, or the copies run together into one
// statement. Zero times gives an empty string.
std::string repeated(const std::string& line, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += line;
    return text;
}

// The tool takes what the game's loader takes and refuses the rest, at each of the
// loader's limits, and reads any line of white space as blank.
TEST(RoomTool, RefusesWhatTheGamesLoaderRefusesAndNeverCrashes) {
    // One character over the limit, so 65 while the constant is 64. The expected refusals spell
    // out 64 and have to change along with the constant.
    const std::string longName(kMaxRoomNameLength + 1, 'r');
    const std::string talker = "talker bird 1 1\n";
    // The limits come in pairs, the last accepted value and the first refused one: 1024 and 1025
    // keys, 64 and 65 phrases, 256 x 256 = 65536 and 256 x 257 = 65792 tiles. `source` is a
    // std::string built by appending the zero byte as a character, since a plain literal would be
    // cut off there.
    const struct {
        const char* what;
        std::string source;
        const char* refusal; // none: accepted
    } cases[] = {
        {"keys up to the limit", roomSource("rm_x", 4, 4, '.', repeated("key 1 1\n", 1024)),
         nullptr},
        {"a key too many", roomSource("rm_x", 4, 4, '.', repeated("key 1 1\n", 1025)),
         "a room holds at most 1024 things"},
        {"phrases up to the limit",
         roomSource("rm_x", 4, 4, '.', talker + repeated("say Hi.\n", 64)), nullptr},
        {"a phrase too many", roomSource("rm_x", 4, 4, '.', talker + repeated("say Hi.\n", 65)),
         "a talker says at most 64 phrases"},
        {"a full 256 x 256 map", roomSource("rm_x", 256, 256, ',', "key 1 1\n"), nullptr},
        {"a full 256 x 257 map", roomSource("rm_x", 256, 257, ',', "key 1 1\n"),
         "the map has 65792 tiles other than floor, at most 65536"},
        {"a type ending at a byte 0",
         roomSource("rm_x", 4, 4, '.', std::string("talker ") + '\0' + "bird 1 1\nsay Hi.\n"),
         "the line holds a control character (code 0)"},
        {"a phrase with a form feed in it",
         roomSource("rm_x", 4, 4, '.', "talker bird 1 1\nsay Hi\fthere.\n"),
         "the line holds a control character (code 12)"},
        {"a room name too long", roomSource(longName, 4, 4, '.', "key 1 1\n"),
         "is longer than 64 characters"},
        {"a door name too long",
         roomSource("rm_x", 4, 4, '.', "door " + longName + " 1 1 1x1 -> rm_y a\n"),
         "is longer than 64 characters"},
        {"lines of form feed, vertical tab and return",
         roomSource("rm_x", 4, 4, '.', "\f\n\v\n\r\n \f\v\r\t\nkey 1 1\n"), nullptr},
    };
    for (const auto& c : cases) {
        // A fresh directory for each case, because most of them use the same file name, rm_x.room.
        TempDir dir;
        // Takes what stands between "room " (five characters) and the first newline: in "room
        // rm_x" the newline is at 9, so 9 - 5 = 4 characters. The file must carry the room's own
        // name, or the tool would refuse the mismatch instead of what the case is about.
        const std::string name = c.source.substr(5, c.source.find('\n') - 5);
        const std::string file = dir.file(name + ".room");
        writeFile(file, c.source);
        std::string output;
        const int status = runTool(file, &output);
        if (!c.refusal) {
            EXPECT_EQ(status, 0) << c.what << ":\n" << output;
        } else {
            EXPECT_EQ(status, 1) << c.what << ":\n" << output;
            EXPECT_NE(output.find(c.refusal), std::string::npos) << c.what << ":\n" << output;
        }
    }
}

// Text and link checks are opt-in; the same sources pass the plain parse.
TEST(RoomTool, TextAndLinkChecksOnlyRunWhenAskedFor) {
    // These are the five sources that the first test runs with a flag. Passing here shows that the
    // check asked for refuses them, not the parse.
    for (const char* name : {"phrase_too_long", "phrase_bad_char", "phrase_space_wrap",
                             "phrase_cut_word", "broken_link"}) {
        std::string output;
        EXPECT_EQ(runTool(fixtures + "/bad/" + name + ".room", &output), 0) << output;
    }
}

// The fit check refuses what the game cannot show and lets a wrap that only reads
// imperfectly pass, as the room editor's save needs.
TEST(RoomTool, FitCheckRefusesOnlyWhatTheGameCannotShow) {
    const BrokenSource refused[] = {
        {"phrase_too_long", "--check-fit", 12, "phrase needs 13 lines, the text box has 12"},
        {"phrase_bad_char", "--check-fit", 12, "character '#' is not in the font"},
    };
    for (const BrokenSource& c : refused) {
        const std::string file = fixtures + "/bad/" + c.name + ".room";
        std::string output;
        EXPECT_EQ(runTool(std::string(c.flags) + " " + file, &output), 1) << c.name;
        const std::string expected = file + ":" + std::to_string(c.line) + ": " + c.message;
        EXPECT_NE(output.find(expected), std::string::npos) << c.name << ":\n" << output;
    }
    // Both sources are refused under --check-text, so this pins down the difference between the
    // two flags.
    for (const char* name : {"phrase_space_wrap", "phrase_cut_word"}) {
        std::string output;
        EXPECT_EQ(
            runTool(std::string("--check-fit ") + fixtures + "/bad/" + name + ".room", &output), 0)
            << name << ":\n"
            << output;
    }
}

// The good source comes first on purpose: a tool that wrote each room as soon as it was read would
// leave rm_other's file behind before meeting the broken one. The exit status alone would not show
// that.
TEST(RoomTool, WritesNothingWhenAnySourceIsBroken) {
    TempDir out;
    std::string output;
    EXPECT_EQ(runTool("--out " + out.path + " " + fixtures + "/good/rm_other.room " + fixtures +
                          "/bad/ragged.room",
                      &output),
              1);
    EXPECT_TRUE(std::filesystem::is_empty(out.path)) << output;
}

// A missing attribute becomes a text no expected value equals, so it fails as an ordinary mismatch
// instead of reading through a null pointer. `node` itself must not be null.
std::string attr(rapidxml::xml_node<>* node, const char* name) {
    rapidxml::xml_attribute<>* a = node->first_attribute(name);
    return a ? a->value() : "<missing>";
}

TEST(RoomTool, WritesTheRoomFileTheGameReads) {
    TempDir out;
    std::string output;
    // Both rooms go in together so that the link check can find rm_other, where the gate leads.
    ASSERT_EQ(runTool("--check-links --out " + out.path + " " + fixtures + "/good/rm_tiny.room " +
                          fixtures + "/good/rm_other.room",
                      &output),
              0)
        << output;
    // Not const, because rapidxml parses in place: it changes this buffer, and the nodes' names
    // and values point into it. The string must stay alive and untouched for as long as `doc` is
    // used.
    std::string xml = readText(out.file("rm_tiny.oel"));
    ASSERT_FALSE(xml.empty());
    rapidxml::xml_document<> doc;
    try {
        doc.parse<0>(xml.data());
    } catch (const rapidxml::parse_error& e) {
        FAIL() << "not well-formed: " << e.what();
    }
    rapidxml::xml_node<>* level = doc.first_node("level");
    ASSERT_NE(level, nullptr);
    // Five cells of 32 pixels each.
    EXPECT_EQ(attr(level, "width"), "160");
    EXPECT_EQ(attr(level, "height"), "160");
    EXPECT_EQ(attr(level, "song"), "cavesong");

    // Entities keep the source order; positions and sizes are pixels.
    rapidxml::xml_node<>* entities = level->first_node("Entities");
    ASSERT_NE(entities, nullptr);
    std::vector<std::string> order;
    for (rapidxml::xml_node<>* e = entities->first_node(); e; e = e->next_sibling())
        order.push_back(e->name());
    EXPECT_EQ(order, (std::vector<std::string>{"Tarvik", "Talker", "Talker", "Door", "Door", "Key",
                                               "Boat", "Crown"}));

    rapidxml::xml_node<>* tarvik = entities->first_node("Tarvik");
    EXPECT_EQ(attr(tarvik, "x"), "32");
    EXPECT_EQ(attr(tarvik, "y"), "32");

    rapidxml::xml_node<>* olen = entities->first_node("Talker");
    EXPECT_EQ(attr(olen, "type"), "olen");
    EXPECT_EQ(attr(olen, "x"), "64");
    EXPECT_EQ(attr(olen, "y"), "96");
    EXPECT_EQ(attr(olen, "phrases"), "2");
    // The parser has already decoded the escapes, so this compares plain text; the raw form is
    // checked in the last test.
    EXPECT_EQ(attr(olen, "phrase0"), "Fish & chips, \"quoted\" and 'single' <tagged>");
    EXPECT_EQ(attr(olen, "phrase1"), "Second.");
    EXPECT_EQ(olen->first_attribute("phrase2"), nullptr);
    EXPECT_EQ(attr(olen->next_sibling("Talker"), "type"), "ghost");

    rapidxml::xml_node<>* gate = entities->first_node("Door");
    EXPECT_EQ(attr(gate, "name"), "gate");
    EXPECT_EQ(attr(gate, "x"), "64");
    EXPECT_EQ(attr(gate, "y"), "0");
    EXPECT_EQ(attr(gate, "width"), "32");
    EXPECT_EQ(attr(gate, "height"), "32");
    EXPECT_EQ(attr(gate, "destRoom"), "rm_other");
    EXPECT_EQ(attr(gate, "destDoor"), "back");
    EXPECT_EQ(attr(gate, "locked"), "true");
    rapidxml::xml_node<>* exit = gate->next_sibling("Door");
    EXPECT_EQ(attr(exit, "width"), "64");
    EXPECT_EQ(attr(exit, "height"), "32");
    EXPECT_EQ(attr(exit, "y"), "128");
    // An unlocked door is written without the attribute, not with "false".
    EXPECT_EQ(exit->first_attribute("locked"), nullptr);

    EXPECT_EQ(attr(entities->first_node("Key"), "x"), "96");
    EXPECT_EQ(attr(entities->first_node("Boat"), "y"), "64");
    EXPECT_EQ(attr(entities->first_node("Crown"), "x"), "64");

    // Tiles: every non-empty cell once, empty cells never, ids as the loader maps them.
    const std::vector<std::vector<int>> expected = {
        {1, 1, 32, 1, 1}, {1, 0, 31, 37, 1}, {1, 27, 38, 0, 1}, {1, 13, 0, 0, 1}, {1, 1, 0, 0, 1},
    };
    std::map<std::pair<int, int>, int> seen;
    rapidxml::xml_node<>* tiles = level->first_node("Tiles");
    ASSERT_NE(tiles, nullptr);
    for (rapidxml::xml_node<>* t = tiles->first_node(); t; t = t->next_sibling()) {
        // Tile positions are cell numbers, unlike the entities' pixels.
        const int x = std::atoi(attr(t, "x").c_str());
        const int y = std::atoi(attr(t, "y").c_str());
        // Goes back through the loader's own table, so a tile with two cells in the tileset passes
        // with either; the next test settles which one is written.
        const int id =
            tileIdForCell(std::atoi(attr(t, "tx").c_str()), std::atoi(attr(t, "ty").c_str()));
        EXPECT_TRUE(seen.emplace(std::make_pair(x, y), id).second)
            << "cell twice: " << x << " " << y;
    }
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            // Uses find because operator[] would insert the empty cells and spoil the count below.
            const auto found = seen.find({x, y});
            if (expected[y][x] == 0)
                EXPECT_EQ(found, seen.end()) << "empty cell written: " << x << " " << y;
            else if (found == seen.end())
                ADD_FAILURE() << "missing tile at " << x << " " << y;
            else
                EXPECT_EQ(found->second, expected[y][x]) << x << " " << y;
        }
    }
    // The rows hold 5 + 4 + 4 + 3 + 3 tiles. The loop looks only inside the 5 x 5 map, so this is
    // what catches a tile written outside it.
    EXPECT_EQ(seen.size(), 19u);
}

// The invisible wall has two tileset cells; the tool must name the one the loader's
// table lists first, and the raw text must carry the escapes, not the characters.
TEST(RoomTool, EscapesAttributesAndPicksTheFirstCellForTheInvisibleWall) {
    TempDir out;
    writeFile(out.file("rm_wall.room"), "room rm_wall\nsong boat\n\nmap\nX\nend\n"
                                        "talker talker 0 0\nsay A&B \"C\" 'D' <E>\n");
    std::string output;
    ASSERT_EQ(runTool("--out " + out.path + " " + out.file("rm_wall.room"), &output), 0) << output;
    // Searched as raw text, since parsing would turn the escapes back into characters. The
    // searches therefore also fix the double quotes and `ty` following `tx` after one space.
    const std::string xml = readText(out.file("rm_wall.oel"));
    EXPECT_NE(xml.find("tx=\"0\" ty=\"3\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("phrase0=\"A&amp;B &quot;C&quot; &apos;D&apos; &lt;E&gt;\""),
              std::string::npos)
        << xml;
}

} // namespace
