// The editor's whole-room and door commands over the real rooms: a rename or a delete
// that touches several rooms is one step of the history, doors follow what they lead to,
// and the world checks clean after every edit meant to keep it so.
#include "TestFiles.h"
#include "editor/EditorSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace {

const std::string roomsDir = std::string(TQ_SOURCE_DIR) + "/assets/rooms";

// Opens the real rooms into a fresh session for each test and keeps their texts in `before`, so a
// test can edit freely and then show that undoing, or a refusal, brought back exactly what was
// opened.
class EditorRoomsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The iterator gives files in no fixed order, so each room has to open whether or not the
        // rooms its doors name are open yet.
        for (const auto& entry : std::filesystem::directory_iterator(roomsDir)) {
            if (entry.path().extension() != ".room")
                continue;
            const std::string name = entry.path().stem().string();
            // A fatal failure here ends SetUp, and gtest then skips the test body, so no test runs
            // on a partly loaded world.
            ASSERT_EQ(session.openRoom(name, readText(entry.path().string())), "") << name;
            // The session's own text is kept rather than the file's, so later comparisons show
            // only what the edits did.
            before[name] = session.text(name);
        }
    }

    // One search covers two conditions: the fault list must be empty and a found route must follow
    // it directly. It leans on the order and spacing of the JSON, so a change to either turns this
    // false even for a sound world.
    bool clean() const {
        return session.checkJson(false).find("\"faults\":[],\"route\":{\"found\":true") !=
               std::string::npos;
    }
    // Every room as it was opened.
    void expectAsOpened() const {
        // The loop below visits only the rooms that were opened; the count is what catches an
        // extra one, such as a copy or a renamed room left behind.
        EXPECT_EQ(session.roomNames().size(), before.size());
        for (const auto& [name, text] : before)
            EXPECT_EQ(session.text(name), text) << name;
    }

    EditorSession session;
    std::map<std::string, std::string> before;
};

TEST_F(EditorRoomsTest, ARenamedRoomTakesEveryDoorThatLedThereAlongInOneStep) {
    // The path's east door and limbo's way back lead to the graveyard.
    ASSERT_EQ(session.renameRoom("rm_grave", "rm_yard"), "");
    // An empty text is how the session answers for a room it does not have.
    EXPECT_EQ(session.text("rm_grave"), "");
    EXPECT_NE(session.text("rm_yard").find("room rm_yard\n"), std::string::npos);
    EXPECT_NE(session.text("rm_path").find("door east 29 5 1x2 -> rm_yard west\n"),
              std::string::npos);
    EXPECT_NE(session.text("rm_limbo").find("door back 6 11 1x1 -> rm_yard trapdoor\n"),
              std::string::npos);
    EXPECT_TRUE(clean()) << session.checkJson(false);
    // The rename changed the graveyard, the path and limbo. A single undo has to restore all
    // three, and the empty history afterwards shows that no second step was recorded.
    ASSERT_TRUE(session.undo());
    expectAsOpened();
    EXPECT_FALSE(session.canUndo());
    ASSERT_TRUE(session.redo());
    EXPECT_EQ(session.text("rm_grave"), "");
    EXPECT_NE(session.text("rm_yard"), "");
}

TEST_F(EditorRoomsTest, RefusesANameTakenTheStartRoomsAndTheDoorsNowhere) {
    for (const auto& [room, name] : std::map<std::string, std::string>{{"rm_grave", "rm_path"},
                                                                       {"rm_town", "rm_city"},
                                                                       {"rm_grave", "nowhere"},
                                                                       {"rm_grave", "rm yard"},
                                                                       {"rm_missing", "rm_x"}})
        EXPECT_NE(session.renameRoom(room, name), "") << room << " -> " << name;
    EXPECT_NE(session.deleteRoom("rm_town", true), "");
    EXPECT_NE(session.duplicateRoom("rm_grave", "rm_path"), "");
    expectAsOpened();
    // Unchanged text alone would not show a step recorded by a refused edit; this does.
    EXPECT_FALSE(session.canUndo());
}

TEST_F(EditorRoomsTest, ADeletedRoomsDoorsAreListedThenRemovedOrLeftLeadingNowhere) {
    // The whole string is compared, so the order counts too: limbo's door comes before the path's.
    EXPECT_EQ(session.doorsToJson("rm_grave"),
              R"([{"room":"rm_limbo","door":"back"},{"room":"rm_path","door":"east"}])");
    // With false the doors stay where they are and only their target becomes "nowhere nowhere".
    // The delete is accepted all the same, and it is the world check that reports the fault.
    ASSERT_EQ(session.deleteRoom("rm_grave", false), "");
    EXPECT_EQ(session.text("rm_grave"), "");
    EXPECT_NE(session.text("rm_path").find("door east 29 5 1x2 -> nowhere nowhere\n"),
              std::string::npos);
    EXPECT_NE(session.checkJson(false).find("door 'east' leads to room 'nowhere'"),
              std::string::npos);
    ASSERT_TRUE(session.undo());
    expectAsOpened();
    // With true the statements of the doors that led there are removed altogether.
    ASSERT_EQ(session.deleteRoom("rm_grave", true), "");
    EXPECT_EQ(session.text("rm_path").find("door east"), std::string::npos);
    EXPECT_EQ(session.text("rm_limbo").find("door back"), std::string::npos);
    ASSERT_TRUE(session.undo());
    expectAsOpened();
}

TEST_F(EditorRoomsTest, ResizingTheTownMovesEveryEntityWithItsCell) {
    // The first number adds columns on the west side, so everything shifts right by one.
    ASSERT_EQ(session.resizeRoom("rm_town", 1, 0, 0, 0, 0, false), "");
    const std::string town = session.text("rm_town");
    EXPECT_NE(town.find("player 12 5\n"), std::string::npos);
    EXPECT_NE(town.find("door north 12 0 1x1 -> rm_castle south\n"), std::string::npos);
    // The leading '.' is the added column. The '=' after it stands at index 12 (1 + 6 + 5), the
    // same column as the north door above.
    EXPECT_NE(town.find("\n.TPTPTP#####=#####PTPTPTP\n"), std::string::npos);
    // Doors name a room and a door, not a cell, so the castle's door into the town still fits
    // after the shift.
    EXPECT_TRUE(clean()) << session.checkJson(false);
    ASSERT_TRUE(session.undo());
    expectAsOpened();
    // The west column taken off would take the trees only; four columns, the olen's too?
    EXPECT_EQ(session.resizeRoom("rm_town", -1, 0, 0, 0, 0, false), "");
    ASSERT_TRUE(session.undo());
    // Nine columns off the west would put olen, at column 8, on column -1. The list gives the cell
    // from before the resize.
    EXPECT_EQ(session.outsideJson("rm_town", -9, 0, 0, 0), R"(["talker olen 8 5"])");
    // The last argument is false here, and the resize is refused with the entity named in the
    // reason.
    const std::string why = session.resizeRoom("rm_town", -9, 0, 0, 0, 0, false);
    EXPECT_NE(why.find("talker olen 8 5"), std::string::npos) << why;
    expectAsOpened();
}

TEST_F(EditorRoomsTest, SongOrderAndACopyWhoseDoorsLeadNowhere) {
    ASSERT_EQ(session.setSong("rm_castle", "cavesong"), "");
    EXPECT_NE(session.text("rm_castle").find("\nsong cavesong\n"), std::string::npos);
    EXPECT_NE(session.setSong("rm_castle", "nosong"), "");
    ASSERT_EQ(session.reorderEntity("rm_castle", 1, 1), "");
    EXPECT_LT(session.text("rm_castle").find("talker guy"),
              session.text("rm_castle").find("talker king"));
    ASSERT_EQ(session.duplicateRoom("rm_castle", "rm_hall"), "");
    const std::string hall = session.text("rm_hall");
    EXPECT_NE(hall.find("room rm_hall\n"), std::string::npos);
    EXPECT_NE(hall.find("door south 6 11 2x1 -> nowhere nowhere\n"), std::string::npos);
    // Three edits were accepted: the song, the order and the copy. The refused song must not
    // count, or three undos would stop short of the opened state.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(session.undo());
    expectAsOpened();
}

TEST_F(EditorRoomsTest, DoorsJoinedFromTheListAndRenamedWithTheirPartners) {
    // A hatch for a door in the castle's hall, leading nowhere, then joined to a new
    // door of the graveyard's.
    const std::string place = session.doorPlaceJson("rm_castle", 6, 6);
    EXPECT_EQ(
        place,
        R"({"fault":"a door inside the room shows only on the hatch, and nobody could tell it is there","mend":"hatch","col":6,"row":6})");
    // The final true lets the session apply the mend reported above, here painting the hatch under
    // the door. Asking again about the same cell then reports no fault.
    ASSERT_EQ(session.addDoor("rm_castle", "hole", 6, 6, true), "");
    EXPECT_NE(session.text("rm_castle").find("\ndoor hole 6 6 1x1 -> nowhere nowhere\n"),
              std::string::npos);
    EXPECT_NE(session.roomJson("rm_castle").find("\"tiles\":["), std::string::npos);
    EXPECT_EQ(session.doorPlaceJson("rm_castle", 6, 6),
              R"({"fault":"","mend":"","col":6,"row":6})");
    // A bush at the graveyard's corner: the door goes on the grass in front, and that
    // cell, inside the room, gets its hatch.
    EXPECT_EQ(
        session.doorPlaceJson("rm_grave", 1, 1),
        R"({"fault":"a door stands where Tarvik walks, and bush can never be walked on","mend":"move","col":2,"row":1})");
    // The same request without leave to mend is refused; with it, the door moves to column 2,
    // where the row below shows '*' right after the bush 'b'.
    EXPECT_NE(session.addDoor("rm_grave", "stair", 1, 1, false), "");
    ASSERT_EQ(session.addDoor("rm_grave", "stair", 1, 1, true), "");
    EXPECT_NE(session.text("rm_grave").find("\nPb*,,,,,Y,,,,,,,YY*P\n"), std::string::npos);
    // The new door is the castle's last entity.
    const std::string json = session.roomJson("rm_castle");
    // Starting at -1 makes the count end on the last entity's index: one match gives 0, five give
    // 4.
    int hole = -1;
    for (std::size_t at = json.find("{\"kind\":"); at != std::string::npos;
         at = json.find("{\"kind\":", at + 1))
        ++hole;
    ASSERT_GE(hole, 0);
    // Joining rewrites both ends, so each door names the other's room and door.
    ASSERT_EQ(session.joinDoors("rm_castle", hole, "rm_grave", "stair"), "");
    EXPECT_NE(session.text("rm_castle").find("door hole 6 6 1x1 -> rm_grave stair\n"),
              std::string::npos);
    EXPECT_NE(session.text("rm_grave").find("door stair 2 1 1x1 -> rm_castle hole\n"),
              std::string::npos);
    // Renamed: the partner's "->" follows, in the same step.
    ASSERT_EQ(session.setDoor("rm_castle", hole, "door pit 6 6 1x1 -> rm_grave stair"), "");
    EXPECT_NE(session.text("rm_grave").find("door stair 2 1 1x1 -> rm_castle pit\n"),
              std::string::npos);
    // One undo has to put back the partner's target along with the door's own name.
    ASSERT_TRUE(session.undo());
    EXPECT_NE(session.text("rm_grave").find("door stair 2 1 1x1 -> rm_castle hole\n"),
              std::string::npos);
    EXPECT_NE(session.joinDoors("rm_castle", hole, "rm_grave", "nosuch"), "");
}

TEST_F(EditorRoomsTest, ANewRoomOnTheNorthSideJoinsTheOpenOne) {
    // The door goes in the middle of the top row: 12 / 2 = 6, row 0. The new room below has the
    // same size, so its north door must land on that cell.
    EXPECT_EQ(EditorSession::sideCellJson("north", 12, 10), R"({"col":6,"row":0})");
    // The castle's end of the door lies inside the room, where a door needs a hatch, so the cell
    // is painted before the door is made.
    ASSERT_EQ(session.paint("rm_castle", 6, 6, 6, 6, 37), "");
    ASSERT_EQ(
        session.newRoomOnSide("rm_loft", "townsong", 12, 10, "north", "rm_castle", "loft", 6, 6),
        "");
    EXPECT_NE(session.text("rm_loft").find("door north 6 0 1x1 -> rm_castle loft\n"),
              std::string::npos);
    EXPECT_NE(session.text("rm_castle").find("door loft 6 6 1x1 -> rm_loft north\n"),
              std::string::npos);
    EXPECT_TRUE(clean()) << session.checkJson(false);
    EXPECT_NE(session.newRoomOnSide("rm_attic", "townsong", 12, 10, "up", "rm_castle", "a", 6, 6),
              "");
}

} // namespace
