// The faults as the room editor lists them: every fault of a phrase with its level and,
// where a small change clears it, the phrase mended; each fault of the world once, in
// the author's words; the winning route's rooms in its order, and where a way is blocked.
#include "authoring/PhraseFit.h"
#include "authoring/WorldSources.h"

#include "rules/StartRoom.h"
#include "rules/TalkerTypes.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

std::vector<std::string> messages(const std::vector<PhraseFit::Fault>& faults) {
    std::vector<std::string> out;
    for (const PhraseFit::Fault& f : faults)
        out.push_back((f.error ? "error: " : "warning: ") + f.message);
    return out;
}

struct PhraseCase {
    std::string text;
    std::vector<std::string> faults;
};

TEST(PhraseFaults, ListsEveryFaultWithItsLevel) {
    const PhraseCase cases[] = {
        {"ABCDE FGHIJ", {}},
        {"", {"error: the phrase is empty"}},
        // Two cut words and a space that begins a line: all three, in the phrase's order.
        {"ABCD EFGHI J ABCDEFGHIJKL MNOPQRSTUVWX",
         {"warning: wrapped line 2 begins with a space",
          "warning: the wrap cuts the word 'ABCDEFGHIJKL'",
          "warning: the wrap cuts the word 'MNOPQRSTUVWX'"}},
        // A character the font lacks is named as typed, once however often it comes.
        {"M\xc3\xbc"
         "ller and M\xc3\xbc"
         "ller #1",
         {"error: '\xc3\xbc' is not in the font", "error: '#' is not in the font"}},
        {"A\tB", {"error: the tab is not in the font"}},
        {std::string(121, 'A'),
         {"error: the phrase needs 13 lines, the text box has 12",
          "warning: the wrap cuts the word '" + std::string(121, 'A') + "'"}},
    };
    for (const PhraseCase& c : cases) {
        EXPECT_EQ(messages(PhraseFit::faults(c.text)), c.faults) << '"' << c.text << '"';
        // The room tool's own first wrap fault is still the first one listed.
        const std::string first = PhraseFit::wrapFault(c.text);
        for (const std::string& f : c.faults)
            if (f.rfind("warning: ", 0) == 0) {
                EXPECT_EQ("warning: " + first, f) << c.text;
                break;
            }
    }
}

struct MendCase {
    const char* text;
    const char* mend; // "" when no small change clears the first fault
};

TEST(PhraseFaults, OffersAMendOnlyWhereASmallChangeClearsTheFault) {
    const MendCase cases[] = {
        // A doubled space: the one that begins the line goes.
        {"ABCDEFGHI  J", "ABCDEFGHI J"},
        // The last word of the full line moves down behind a second space.
        {"NORTH: THE KING.", "NORTH:  THE KING."},
        {"ABCD EFGHI J", "ABCD  EFGHI J"},
        // A hyphenated word breaks after the hyphen where its next part starts a line.
        {"OK LANCE-A-LITTLE.", "OK LANCE-A- LITTLE."},
        // No small change: a full line of one word, a word longer than a line.
        {"ABCDEFGHIJ K", ""},
        {"It seems unimpressed.", ""},
    };
    for (const MendCase& c : cases) {
        const std::vector<PhraseFit::Fault> faults = PhraseFit::faults(c.text);
        ASSERT_FALSE(faults.empty()) << c.text;
        EXPECT_EQ(faults[0].mend, c.mend) << c.text;
        EXPECT_FALSE(faults[0].howToMend.empty()) << c.text;
        if (*c.mend) {
            EXPECT_TRUE(PhraseFit::faults(c.mend).empty()) << c.mend;
        }
    }
}

WorldSources worldOf(const std::vector<std::pair<std::string, std::string>>& rooms) {
    WorldSources world;
    for (const auto& [name, text] : rooms) {
        std::string error;
        EXPECT_TRUE(world.setRoom(name, text, error)) << name << ": " << error;
    }
    return world;
}

const std::string kTown = std::string("room ") + kStartRoom +
                          "\nsong townsong\nmap\n"
                          "#######\n"
                          "#.....#\n"
                          "#......\n"
                          "#######\n"
                          "end\nplayer 1 1\nboat 1 1\nkey 2 1\n";

TEST(WorldFaultWords, NamesThingsAsTheAuthorDoesAndListsEachOnce) {
    // A talker with a phrase that wraps badly, a door to nowhere that nothing marks, and
    // a crown behind a wall: each fault once.
    const std::string town = std::string("room ") + kStartRoom +
                             "\nsong townsong\nmap\n"
                             "#######\n"
                             "#..#..#\n"
                             "#..####\n"
                             "#######\n"
                             "end\nplayer 1 1\nboat 1 1\nkey 2 1\ncrown 5 1\n"
                             "talker guy 1 2\n"
                             "say Hello.\n"
                             "say NORTH: THE KING.\n"
                             "door lost 2 2 1x1 -> rm_nowhere back\n";
    WorldSources world = worldOf({{kStartRoom, town}});
    const WorldSources::Check check = world.check(kDayHour);
    std::vector<std::string> listed;
    for (const WorldSources::Fault& f : check.faults) {
        listed.push_back(std::string(f.error ? "error " : "warning ") + f.room + " (" +
                         std::to_string(f.column) + ", " + std::to_string(f.row) +
                         "): " + f.message);
        EXPECT_FALSE(f.howToMend.empty()) << f.message;
        // No source lines or tile ids in the words.
        EXPECT_FALSE(std::regex_search(f.message, std::regex(":\\d+:|line \\d+:|tile \\d|\\.room")))
            << f.message;
    }
    const std::string name = kStartRoom;
    const std::vector<std::string> expected = {
        "warning " + name + " (1, 2): talker 'guy', phrase 2: wrapped line 2 begins with a space",
        "error " + name + " (2, 2): door 'lost' leads to room 'rm_nowhere', which does not exist",
        "warning " + name + " (2, 2): door 'lost' lies inside the room and nothing marks it",
        "error " + name + " (3, 1): the way to the crown is blocked by brick wall",
    };
    EXPECT_EQ(listed, expected);
    ASSERT_EQ(check.faults.size(), expected.size());
    EXPECT_EQ(check.faults[0].phrase, 2);
    EXPECT_EQ(check.faults[0].entity, 4);
    EXPECT_EQ(check.faults[0].mend, "NORTH:  THE KING.");
    EXPECT_EQ(check.faults[1].entity, 5);
}

TEST(WorldFaultWords, TheRoutePassesItsRoomsInOrder) {
    // The second room's name comes first in the alphabet; the route comes to it last.
    WorldSources world = worldOf({{kStartRoom, kTown + "door east 6 2 1x1 -> rm_a west\n"},
                                  {"rm_a", "room rm_a\nsong townsong\nmap\n....\nend\nplayer 0 0\n"
                                           "door west 0 0 1x1 -> " +
                                               std::string(kStartRoom) + " east\ncrown 3 0\n"}});
    const WorldSources::Check check = world.check(kDayHour);
    EXPECT_TRUE(check.faults.empty()) << check.faults[0].message;
    ASSERT_TRUE(check.route.found) << check.route.failure;
    EXPECT_EQ(check.route.roomsPassed, (std::vector<std::string>{kStartRoom, "rm_a"}));
}

struct BlockCase {
    const char* what;
    const char* row;   // the corridor from the player to the crown
    const char* extra; // more of the town's source
    int column;
    const char* blocker;
};

TEST(WorldFaultWords, SaysWhereTheWayIsBlocked) {
    const BlockCase cases[] = {
        {"a wall", "#...#...#", "", 4, "brick wall"},
        {"a talker", "#.......#", "talker guy 4 1\nsay Hello.\n", 4, "talker 'guy'"},
        {"the nearer of two walls", "#..#.#..#", "", 3, "brick wall"},
    };
    for (const BlockCase& c : cases) {
        const std::string town =
            std::string("room ") + kStartRoom + "\nsong townsong\nmap\n#########\n" + c.row +
            "\n#########\nend\nplayer 1 1\nboat 1 1\nkey 2 1\ncrown 7 1\n" + c.extra;
        WorldSources world = worldOf({{kStartRoom, town}});
        const WorldSources::Check check = world.check(kDayHour);
        ASSERT_FALSE(check.route.found) << c.what;
        const WinningRoute::Block& block = check.route.block;
        EXPECT_EQ(block.room, kStartRoom) << c.what;
        EXPECT_EQ(block.column, c.column) << c.what;
        EXPECT_EQ(block.row, 1) << c.what;
        EXPECT_EQ(block.what, c.blocker) << c.what;
        // Said once, as an error at the blocking cell.
        int listed = 0;
        for (const WorldSources::Fault& f : check.faults)
            if (f.message.find("cannot be reached") != std::string::npos ||
                f.message.find("the way to the") != std::string::npos) {
                ++listed;
                EXPECT_TRUE(f.error) << c.what;
                EXPECT_EQ(f.column, c.column) << c.what;
            }
        EXPECT_EQ(listed, 1) << c.what;
    }
}

TEST(WorldFaultWords, AnItemTheWorldLacksIsSaidSo) {
    WorldSources world = worldOf({{kStartRoom, kTown}});
    const WorldSources::Check check = world.check(kDayHour);
    ASSERT_FALSE(check.route.found);
    EXPECT_EQ(check.route.block.item, "crown");
    EXPECT_EQ(check.route.block.room, "");
    ASSERT_EQ(check.faults.size(), 1u);
    EXPECT_EQ(check.faults[0].message, "there is no crown in the world");
}

} // namespace
