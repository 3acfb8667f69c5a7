// The room editor's session natively, as the page drives it through the bridge: the real
// rooms opened, edits that change only what they must, a stroke as one step of the
// history, a refused edit that leaves everything as it was, and the files "play here" runs.
#include "editor/EditorSession.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

namespace {

const std::string roomsDir = std::string(TQ_SOURCE_DIR) + "/assets/rooms";

// Lines of `after` that differ from `before`, which has as many.
int changedLines(const std::string& before, const std::string& after) {
    std::istringstream a(before), b(after);
    std::string x, y;
    int changed = 0;
    while (std::getline(a, x) && std::getline(b, y))
        changed += x != y;
    return changed;
}

class EditorSessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const auto& entry : std::filesystem::directory_iterator(roomsDir)) {
            if (entry.path().extension() != ".room")
                continue;
            const std::string name = entry.path().stem().string();
            ASSERT_EQ(session.openRoom(name, readText(entry.path().string())), "") << name;
        }
        castle = session.text("rm_castle");
        ASSERT_FALSE(castle.empty());
    }

    EditorSession session;
    std::string castle;
};

TEST_F(EditorSessionTest, OpensEveryRoomAsWrittenWithNothingToUndo) {
    for (const std::string& name : session.roomNames())
        EXPECT_EQ(session.text(name), readText(roomsDir + "/" + name + ".room")) << name;
    EXPECT_FALSE(session.canUndo());
    EXPECT_FALSE(session.undo());
    EXPECT_EQ(session.text("rm_nowhere"), "");
    EXPECT_EQ(session.roomJson("rm_nowhere"), "null");
    EXPECT_NE(session.checkJson(false).find("\"faults\":[],\"route\":{\"found\":true"),
              std::string::npos);
    // A source the room tool refuses is not stored.
    EXPECT_NE(session.openRoom("rm_bad", "room rm_bad\n"), "");
    EXPECT_EQ(session.text("rm_bad"), "");
}

TEST_F(EditorSessionTest, AStrokeIsOneStepOfTheHistory) {
    session.beginStroke();
    // Row 1 of the castle, columns 5 to 7: floor, planks, planks.
    for (int col = 5; col <= 7; ++col)
        ASSERT_EQ(session.paint("rm_castle", col, 1, col, 1, 31), "");
    session.endStroke();
    const std::string painted = session.text("rm_castle");
    EXPECT_EQ(changedLines(castle, painted), 1);
    ASSERT_TRUE(session.undo());
    EXPECT_EQ(session.text("rm_castle"), castle);
    EXPECT_FALSE(session.canUndo());
    ASSERT_TRUE(session.redo());
    EXPECT_EQ(session.text("rm_castle"), painted);

    // Two clicks apart are two steps; a cell painted as it already is, none.
    ASSERT_EQ(session.paint("rm_castle", 5, 1, 5, 1, 31), "");
    ASSERT_EQ(session.paint("rm_castle", 9, 1, 9, 1, 31), "");
    ASSERT_TRUE(session.undo());
    ASSERT_TRUE(session.undo());
    EXPECT_EQ(session.text("rm_castle"), castle);
    EXPECT_FALSE(session.canUndo());
    ASSERT_TRUE(session.canRedo());
    ASSERT_EQ(session.paint("rm_castle", 9, 1, 9, 1, 31), "");
    EXPECT_FALSE(session.canRedo()) << "a new edit forgets what was undone";
}

TEST_F(EditorSessionTest, EntitiesCrossAsTheRoomToolsOwnStatements) {
    // Added at the end, in the room tool's words, and read back as the same statement.
    ASSERT_EQ(session.setEntity("rm_castle", -1, "talker mouse 5 6\nsay Squeak."), "");
    const std::string added = session.text("rm_castle");
    EXPECT_EQ(added, castle + "\ntalker mouse 5 6\nsay Squeak.\n");
    EXPECT_NE(
        session.roomJson("rm_castle").find("\"source\":\"talker mouse 5 6\\u000asay Squeak.\""),
        std::string::npos);

    // A move changes the statement line alone, as one step.
    // The mouse is the last entity of the room.
    const std::string json = session.roomJson("rm_castle");
    int index = -1;
    for (std::size_t at = json.find("\"kind\":"); at != std::string::npos;
         at = json.find("\"kind\":", at + 1))
        ++index;
    ASSERT_EQ(session.moveEntity("rm_castle", index, 6, 6), "");
    EXPECT_EQ(session.text("rm_castle"), castle + "\ntalker mouse 6 6\nsay Squeak.\n");
    ASSERT_TRUE(session.undo());
    EXPECT_EQ(session.text("rm_castle"), added);

    // Refusals, each leaving the text and the history as they were.
    const struct {
        const char* what;
        int index;
        const char* source;
    } refused[] = {
        {"an unknown keyword", -1, "dragon 5 6"},
        {"two statements", -1, "key 5 6\nboat 6 6"},
        {"a room's own line", -1, "song cavesong"},
        {"a talker with nothing to say", -1, "talker mouse 5 6"},
        {"a door onto a wall", -1, "door lost 0 0 1x1 -> rm_town nowhere"},
        {"an entity that is not there", 99, "key 5 6"},
        {"nothing at all", -1, ""},
    };
    for (const auto& r : refused) {
        EXPECT_NE(session.setEntity("rm_castle", r.index, r.source), "") << r.what;
        EXPECT_EQ(session.text("rm_castle"), added) << r.what;
    }
    ASSERT_TRUE(session.undo());
    EXPECT_EQ(session.text("rm_castle"), castle);
    EXPECT_FALSE(session.canUndo());
}

TEST_F(EditorSessionTest, ANewRoomAndItsDoorComeAndGoTogether) {
    // The castle's side of the door stands on a hatch, painted first.
    ASSERT_EQ(session.paint("rm_castle", 5, 6, 5, 6, 37), "");
    ASSERT_EQ(session.newRoom("rm_hut", "townsong", 8, 6, "rm_castle", "hut", 5, 6), "");
    EXPECT_NE(session.text("rm_hut").find("door west 0 3 1x1 -> rm_castle hut\n"),
              std::string::npos);
    EXPECT_NE(session.text("rm_castle").find("door hut 5 6 1x1 -> rm_hut west\n"),
              std::string::npos);
    EXPECT_NE(session.checkJson(false).find("\"faults\":[]"), std::string::npos);

    ASSERT_TRUE(session.undo());
    EXPECT_EQ(session.text("rm_hut"), "");
    EXPECT_EQ(session.text("rm_castle").find("door hut"), std::string::npos);

    // Refused: the door's cell is a wall, so neither room changes.
    const std::string before = session.text("rm_castle");
    EXPECT_NE(session.newRoom("rm_hut", "townsong", 8, 6, "rm_castle", "hut", 0, 0), "");
    EXPECT_EQ(session.text("rm_hut"), "");
    EXPECT_EQ(session.text("rm_castle"), before);
    EXPECT_NE(session.newRoom("rm_town", "townsong", 8, 6, "rm_castle", "hut", 5, 6), "");
    EXPECT_NE(session.newRoom("rm_tiny", "townsong", 2, 6, "rm_castle", "hut", 5, 6), "");
    ASSERT_TRUE(session.undo());
    EXPECT_EQ(session.text("rm_castle"), castle);
}

TEST_F(EditorSessionTest, PlayHereWritesEveryRoomWithTheStartInThePlayedOne) {
    std::vector<EditorSession::RoomFile> files;
    EXPECT_EQ(session.playFiles("rm_castle", 0, 0, files), "Tarvik cannot stand on that cell");
    EXPECT_EQ(session.playFiles("rm_castle", -1, 3, files), "Tarvik cannot stand on that cell");
    EXPECT_EQ(session.playFiles("rm_nowhere", 1, 1, files), "no room rm_nowhere");
    ASSERT_EQ(session.playFiles("rm_castle", 6, 6, files), "");
    ASSERT_EQ(files.size(), session.roomNames().size());
    for (const EditorSession::RoomFile& file : files) {
        const bool played = file.name == "rm_castle";
        EXPECT_EQ(file.oel.find("<Tarvik x=\"192\" y=\"192\"/>") != std::string::npos, played)
            << file.name;
    }
    // The sources themselves are untouched.
    EXPECT_EQ(session.text("rm_castle"), castle);
}

TEST_F(EditorSessionTest, AKeptStateBringsBackTheRoomsAndTheHistory) {
    ASSERT_EQ(session.paint("rm_castle", 5, 1, 5, 1, 31), "");
    ASSERT_EQ(session.paint("rm_castle", 37, 0, 37, 0, 31), "") << "outside: nothing painted";
    ASSERT_EQ(session.paint("rm_castle", 9, 1, 9, 1, 31), "");
    ASSERT_TRUE(session.undo());
    const std::string kept = session.state();
    const std::string painted = session.text("rm_castle");

    EditorSession reloaded;
    for (const std::string& name : session.roomNames())
        ASSERT_EQ(reloaded.openRoom(name, readText(roomsDir + "/" + name + ".room")), "");
    ASSERT_EQ(reloaded.restoreState(kept), "");
    EXPECT_EQ(reloaded.text("rm_castle"), painted);
    EXPECT_EQ(reloaded.state(), kept);
    ASSERT_TRUE(reloaded.redo());
    ASSERT_TRUE(reloaded.undo());
    ASSERT_TRUE(reloaded.undo());
    EXPECT_EQ(reloaded.text("rm_castle"), castle);
    EXPECT_FALSE(reloaded.canUndo());

    // Damaged or foreign texts change nothing.
    const std::string before = reloaded.state();
    const std::string head = "28:tarviks-quest editor state 1";
    const struct {
        const char* what;
        std::string text;
        const char* says;
    } refused[] = {
        {"nothing", "", "not the editor's"},
        {"another kind of text", "5:hello", "not the editor's"},
        {"cut short", kept.substr(0, kept.size() / 2), "damaged"},
        {"a length past the end",
         head + "1:1"
                "7:rm_town"
                "99999:x",
         "damaged"},
        {"a room that does not read",
         head + "1:1"
                "7:rm_town"
                "4:room"
                "1:0"
                "1:0",
         "a kept room does not read as a room"},
        {"something after the end", kept + "1:x", "damaged"},
        {"a step that does not read",
         head + "1:0"
                "1:1"
                "1:1"
                "7:rm_town"
                "1:1"
                "3:bad"
                "1:0",
         "a kept step does not read as a room"},
    };
    for (const auto& r : refused) {
        EXPECT_NE(reloaded.restoreState(r.text).find(r.says), std::string::npos) << r.what;
        EXPECT_EQ(reloaded.state(), before) << r.what;
    }
}

// The world map's picture of the world: every room with its doors, the start room, the
// route's rooms in order from it, and a room walled off marked as one Tarvik cannot reach.
TEST_F(EditorSessionTest, TheWorldMapHasEveryRoomItsDoorsAndTheRouteInOrder) {
    const std::string world = session.worldJson(false);
    for (const std::string& name : session.roomNames())
        EXPECT_NE(world.find("{\"name\":\"" + name + "\",\"width\":"), std::string::npos) << name;
    EXPECT_NE(world.find("\"startRoom\":\"rm_town\""), std::string::npos);
    EXPECT_NE(world.find("\"destRoom\":\"rm_castle\""), std::string::npos);
    EXPECT_NE(world.find("\"route\":{\"found\":true,\"rooms\":[\"rm_town\","), std::string::npos);
    EXPECT_EQ(world.find("\"reachable\":false"), std::string::npos);

    // A new room whose door in the town is taken away again: nothing leads into it.
    ASSERT_EQ(session.newRoom("rm_shut", "townsong", 5, 5, "rm_town", "shut", 2, 2), "");
    const std::string town = session.roomJson("rm_town");
    int entities = 0;
    for (std::size_t at = town.find("\"kind\":"); at != std::string::npos;
         at = town.find("\"kind\":", at + 1))
        ++entities;
    ASSERT_NE(town.rfind("\"name\":\"shut\""), std::string::npos);
    ASSERT_EQ(session.removeEntity("rm_town", entities - 1), "");
    ASSERT_EQ(session.roomJson("rm_town").find("\"name\":\"shut\""), std::string::npos);
    const std::string shut = session.worldJson(false);
    EXPECT_NE(shut.find("{\"name\":\"rm_shut\",\"width\":5,\"height\":5,\"reachable\":false"),
              std::string::npos);
    EXPECT_NE(shut.find("{\"name\":\"rm_town\",\"width\":"), std::string::npos);
}

TEST(EditorSessionTables, HoldEveryTileTalkerAndSong) {
    const std::string tables = EditorSession::tablesJson();
    for (const char* word : {"\"spr_tile[37]\"", "\"type\":\"ghost\"", "\"scarysong\""})
        EXPECT_NE(tables.find(word), std::string::npos) << word;
    const std::string phrase = EditorSession::phraseJson("ZAP: UNSTOPPABLY SAD.");
    EXPECT_NE(phrase.find("the wrap cuts the word 'UNSTOPPABLY'"), std::string::npos) << phrase;
}

} // namespace
