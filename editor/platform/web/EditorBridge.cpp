// The room editor's way into the WebAssembly: one line per command of the editor's session
// (editor/EditorSession.h, the same C++ the native tests run), and "play here", which runs
// this same game in the edited rooms. The page (page/bridge.js) calls these through ccall;
// texts come back as JSON, or as an empty string for success and the reason otherwise.
//
// The page sets Module.holdStart, so the game does not start by itself: it starts at the
// first "play here", in the room asked for, and pauses while the author edits.
#include "editor/EditorSession.h"

#include "TorvaFramework/FrameSteps.h"
#include "TorvaFramework/KeyboardInput.h"
#include "TorvaFramework/Program.h"
#include "TorvaFramework/platform/web/WebRoot.h"
#include "audio/LevelMusic.h"
#include "editor/EditorJson.h"
#include "game/Assets.h"
#include "game/GameClock.h"
#include "game/GameState.h"
#include "game/obj_tarvik.h"
#include "game/scTarvikRoom.h"
#include "rules/Geometry.h"
#include "rules/TalkerTypes.h"

#include <emscripten/emscripten.h>

#include <fstream>
#include <string>

namespace {

EditorSession g_session;
// What the last call hands back; the page copies it before the next call.
std::string g_answer;
WebRoot* g_root = nullptr;
bool g_playing = false;

// The page counts the game's frames (its tests wait for them).
// JavaScript, not C++: kept as written.
// clang-format off
EM_JS(void, tellPageFrame, (double workMs), {
    if (Module['onGameFrame'])
        Module['onGameFrame'](workMs);
});
// clang-format on

const char* answer(const std::string& text) {
    g_answer = text;
    return g_answer.c_str();
}

// Play here: every room written as the game's room file into res/, the items held as
// asked, and the game (started the first time) sent into the played room.
std::string play(const char* name, int col, int row, int items, bool night) {
    std::vector<EditorSession::RoomFile> files;
    const std::string why = g_session.playFiles(name, col, row, files);
    if (!why.empty())
        return why;
    for (const EditorSession::RoomFile& file : files) {
        // Names are plain (the reader allows letters, digits, _ and -), so this stays in res/.
        std::ofstream out("res/" + file.name + ".oel", std::ios::binary | std::ios::trunc);
        out << file.oel;
        if (!out)
            return "cannot write res/" + file.name + ".oel";
    }
    hasKey = (items & 1) != 0;
    hasBoat = (items & 2) != 0;
    hasCrown = (items & 4) != 0;
    gameStarted = true;
    gameEnding = false;
    const int hour = night ? kNightHour : kDayHour;
    setHourSource([hour] { return hour; });
    if (!g_root) {
        g_root = new WebRoot;
        g_root->frameListener = tellPageFrame;
        prefetchAssets();
        g_root->run(getProgram());
    } else if (!g_playing) {
        emscripten_resume_main_loop();
    }
    g_playing = true;
    goToRoom(name, "");
    return "";
}

// Back to editing: the game stands still, silent, with no key held.
void pause() {
    if (!g_root || !g_playing)
        return;
    g_playing = false;
    emscripten_pause_main_loop();
    playsoundforlevel("none");
    if (Torva::KeyboardInput* keyboard = Torva::initialisedKeyboard(getProgram())) {
        for (int code = 0; code < Torva::KeyboardInput::kKeyCount; ++code)
            if (keyboard->keyDown[code])
                keyboard->handleKeyEvent(code, false);
    }
}

// Where the hero stands in the game: its room and cell.
std::string hero() {
    Torva::Program* program = getProgram();
    const auto* room = dynamic_cast<const scTarvikRoom*>(program->currentScene.get());
    if (!room || !room->player)
        return "null";
    EditorJson j;
    j.open('{').key("room").value(room->name);
    j.key("col").value(room->player->x / kCellSize).key("row").value(room->player->y / kCellSize);
    j.key("x").value(room->player->x).key("y").value(room->player->y).close('}');
    return j.text();
}

} // namespace

// clang-format off
extern "C" {
EMSCRIPTEN_KEEPALIVE const char* tq_edit_open(const char* n, const char* t) { return answer(g_session.openRoom(n, t)); }
EMSCRIPTEN_KEEPALIVE const char* tq_edit_text(const char* n) { return answer(g_session.text(n)); }
EMSCRIPTEN_KEEPALIVE const char* tq_edit_room(const char* n) { return answer(g_session.roomJson(n)); }
EMSCRIPTEN_KEEPALIVE const char* tq_edit_check(int night) { return answer(g_session.checkJson(night != 0)); }
EMSCRIPTEN_KEEPALIVE const char* tq_edit_paint(const char* n, int c0, int r0, int c1, int r1, int tile) { return answer(g_session.paint(n, c0, r0, c1, r1, tile)); }
EMSCRIPTEN_KEEPALIVE const char* tq_edit_entity(const char* n, int index, const char* source) { return answer(g_session.setEntity(n, index, source)); }
EMSCRIPTEN_KEEPALIVE const char* tq_edit_move(const char* n, int index, int col, int row) { return answer(g_session.moveEntity(n, index, col, row)); }
EMSCRIPTEN_KEEPALIVE const char* tq_edit_remove(const char* n, int index) { return answer(g_session.removeEntity(n, index)); }
EMSCRIPTEN_KEEPALIVE void tq_edit_begin_stroke() { g_session.beginStroke(); }
EMSCRIPTEN_KEEPALIVE void tq_edit_end_stroke() { g_session.endStroke(); }
EMSCRIPTEN_KEEPALIVE int tq_edit_undo() { return g_session.undo(); }
EMSCRIPTEN_KEEPALIVE int tq_edit_redo() { return g_session.redo(); }
EMSCRIPTEN_KEEPALIVE const char* tq_edit_phrase(const char* phrase) { return answer(EditorSession::phraseJson(phrase)); }
EMSCRIPTEN_KEEPALIVE const char* tq_edit_tables() { return answer(EditorSession::tablesJson()); }
EMSCRIPTEN_KEEPALIVE const char* tq_edit_play(const char* n, int col, int row, int items, int night) { return answer(play(n, col, row, items, night != 0)); }
EMSCRIPTEN_KEEPALIVE void tq_edit_pause() { pause(); }
EMSCRIPTEN_KEEPALIVE const char* tq_edit_hero() { return answer(hero()); }
EMSCRIPTEN_KEEPALIVE const char* tq_edit_state() { return answer(g_session.state()); }
EMSCRIPTEN_KEEPALIVE const char* tq_edit_restore(const char* state) { return answer(g_session.restoreState(state)); }
EMSCRIPTEN_KEEPALIVE const char* tq_edit_world(int night) { return answer(g_session.worldJson(night != 0)); }
EMSCRIPTEN_KEEPALIVE const char* tq_edit_resize(const char* n, int l, int t, int r, int b, int tile, int drop) { return answer(g_session.resizeRoom(n, l, t, r, b, tile, drop != 0)); }
EMSCRIPTEN_KEEPALIVE const char* tq_edit_rename_room(const char* n, const char* name) { return answer(g_session.renameRoom(n, name)); }
EMSCRIPTEN_KEEPALIVE const char* tq_edit_delete_room(const char* n, int removeDoors) { return answer(g_session.deleteRoom(n, removeDoors != 0)); }
EMSCRIPTEN_KEEPALIVE const char* tq_edit_song(const char* n, const char* song) { return answer(g_session.setSong(n, song)); }
EMSCRIPTEN_KEEPALIVE const char* tq_edit_reorder(const char* n, int index, int delta) { return answer(g_session.reorderEntity(n, index, delta)); }
EMSCRIPTEN_KEEPALIVE const char* tq_edit_duplicate_room(const char* n, const char* name) { return answer(g_session.duplicateRoom(n, name)); }
EMSCRIPTEN_KEEPALIVE const char* tq_edit_new_room_on_side(const char* n, const char* song, int w, int h, const char* side, const char* other, const char* door, int col, int row) { return answer(g_session.newRoomOnSide(n, song, w, h, side, other, door, col, row)); }
EMSCRIPTEN_KEEPALIVE const char* tq_edit_set_door(const char* n, int index, const char* source) { return answer(g_session.setDoor(n, index, source)); }
EMSCRIPTEN_KEEPALIVE const char* tq_edit_join_doors(const char* n, int index, const char* room, const char* door) { return answer(g_session.joinDoors(n, index, room, door)); }
EMSCRIPTEN_KEEPALIVE const char* tq_edit_add_door(const char* n, const char* name, int col, int row, int mend) { return answer(g_session.addDoor(n, name, col, row, mend != 0)); }
EMSCRIPTEN_KEEPALIVE const char* tq_edit_doors_to(const char* n) { return answer(g_session.doorsToJson(n)); }
EMSCRIPTEN_KEEPALIVE const char* tq_edit_door_place(const char* n, int col, int row) { return answer(g_session.doorPlaceJson(n, col, row)); }
EMSCRIPTEN_KEEPALIVE const char* tq_edit_outside(const char* n, int l, int t, int r, int b) { return answer(g_session.outsideJson(n, l, t, r, b)); }
EMSCRIPTEN_KEEPALIVE const char* tq_edit_side_cell(const char* side, int w, int h) { return answer(EditorSession::sideCellJson(side, w, h)); }
}
// clang-format on
