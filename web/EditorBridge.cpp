// The room editor's way into the WebAssembly: the room tool's reader and writer, its
// checks and the world checker (the same C++ as tarvik-roomgen and tarvik-roomcheck),
// the rules' tables the page draws with, and "play here", which runs this same game in
// the edited rooms. The page (web/edit/editor.js) calls these through ccall; texts come
// back as JSON, or as an empty string for success and the reason otherwise.
//
// The page sets Module.holdStart, so the game does not start by itself: it starts at the
// first "play here", in the room asked for, and pauses while the author edits.
#include "EditorJson.h"
#include "EditorWorld.h"
#include "OelWriter.h"
#include "PhraseFit.h"
#include "RoomSourceEdit.h"

#include "TorvaFramework/FrameSteps.h"
#include "TorvaFramework/KeyboardInput.h"
#include "TorvaFramework/Program.h"
#include "WebRoot.h"
#include "audio/LevelMusic.h"
#include "game/Assets.h"
#include "game/GameClock.h"
#include "game/GameState.h"
#include "game/obj_tarvik.h"
#include "game/scTarvikRoom.h"
#include "rules/SheetLayout.h"
#include "rules/Songs.h"
#include "rules/TalkerTypes.h"
#include "rules/TextLayout.h"
#include "rules/TileTable.h"

#include <emscripten/emscripten.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

EditorWorld g_world;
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

bool kindOf(const std::string& name, EntityKind& kind) {
    for (EntityKind k : {EntityKind::Player, EntityKind::Talker, EntityKind::Door, EntityKind::Key,
                         EntityKind::Boat, EntityKind::Crown}) {
        if (name == entityKeyword(k)) {
            kind = k;
            return true;
        }
    }
    return false;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// Runs an edit on a stored room and stores the result; "" or the reason it was refused.
template <typename Edit> const char* editRoom(const char* name, Edit edit) {
    const std::string* text = g_world.text(name);
    const RoomSource* room = g_world.room(name);
    if (!text || !room)
        return answer(std::string("no room ") + name);
    std::string changed = *text;
    std::string error;
    if (!edit(changed, *room, error))
        return answer(error);
    if (!g_world.setRoom(name, changed, error))
        return answer(error);
    return answer("");
}

} // namespace

extern "C" {

// Stores (or replaces) a room's source; "" or the room tool's message.
EMSCRIPTEN_KEEPALIVE const char* tq_edit_set(const char* name, const char* text) {
    std::string error;
    return answer(g_world.setRoom(name, text, error) ? "" : error);
}

EMSCRIPTEN_KEEPALIVE const char* tq_edit_text(const char* name) {
    const std::string* text = g_world.text(name);
    return answer(text ? *text : "");
}

// A stored room as the page draws it: size, tile ids row by row, entities in order.
EMSCRIPTEN_KEEPALIVE const char* tq_edit_room(const char* name) {
    const RoomSource* room = g_world.room(name);
    if (!room)
        return answer("null");
    EditorJson j;
    j.open('{').key("name").value(room->name).key("song").value(room->song);
    j.key("width").value(room->widthCells()).key("height").value(room->heightCells());
    j.key("tiles").open('[');
    for (const std::vector<int>& row : room->tiles)
        for (int id : row)
            j.value(id);
    j.close(']').key("entities").open('[');
    for (const RoomEntity& e : room->entities) {
        j.open('{').key("kind").value(entityKeyword(e.kind)).key("line").value(e.line);
        j.key("col").value(e.col).key("row").value(e.row);
        j.key("type").value(e.type).key("phrases").values(e.phrases);
        j.key("name").value(e.name).key("destRoom").value(e.destRoom);
        j.key("destDoor").value(e.destDoor).key("width").value(e.widthCells);
        j.key("height").value(e.heightCells).key("locked").value(e.locked).close('}');
    }
    j.close(']').close('}');
    return answer(j.text());
}

// The whole world checked: every fault, and the winning route or why there is none.
EMSCRIPTEN_KEEPALIVE const char* tq_edit_check(int night) {
    const EditorWorld::Check check = g_world.check(night != 0);
    EditorJson j;
    j.open('{').key("faults").open('[');
    for (const EditorWorld::Fault& f : check.faults) {
        j.open('{').key("tool").value(f.tool).key("room").value(f.room);
        j.key("line").value(f.line).key("col").value(f.column).key("row").value(f.row);
        j.key("message").value(f.message).close('}');
    }
    j.close(']').key("route").open('{').key("found").value(check.route.found);
    j.key("moves").value(static_cast<int>(check.route.moves.size()));
    j.key("failure").value(check.route.failure);
    j.key("rooms").values(
        std::vector<std::string>(check.route.roomsSeen.begin(), check.route.roomsSeen.end()));
    j.close('}').close('}');
    return answer(j.text());
}

EMSCRIPTEN_KEEPALIVE const char* tq_edit_paint(const char* name, int col0, int row0, int col1,
                                               int row1, int tileId) {
    return editRoom(name, [&](std::string& text, const RoomSource& room, std::string& error) {
        return RoomSourceEdit::paint(text, room, col0, row0, col1, row1, tileId, error);
    });
}

// index -1 adds the entity. phrases: one per line.
EMSCRIPTEN_KEEPALIVE const char* tq_edit_entity(const char* name, int index, const char* kind,
                                                int col, int row, const char* type,
                                                const char* doorName, int width, int height,
                                                const char* destRoom, const char* destDoor,
                                                int locked, const char* phrases) {
    RoomEntity e;
    if (!kindOf(kind, e.kind))
        return answer(std::string("unknown kind of entity '") + kind + "'");
    e.col = col;
    e.row = row;
    e.type = type;
    e.name = doorName;
    e.widthCells = width;
    e.heightCells = height;
    e.destRoom = destRoom;
    e.destDoor = destDoor;
    e.locked = locked != 0;
    e.phrases = linesOf(phrases);
    // Each is one word of the statement: a space or nothing would shift the rest.
    for (const std::string* word : {&e.type, &e.name, &e.destRoom, &e.destDoor})
        if (word->find_first_of(" \t\r\n") != std::string::npos)
            return answer("'" + *word + "' may not hold a space");
    for (const std::string& p : e.phrases)
        if (p.find('\r') != std::string::npos)
            return answer("a phrase may not hold a line end");
    return editRoom(name, [&](std::string& text, const RoomSource& room, std::string& error) {
        return RoomSourceEdit::setEntity(text, room, index, e, error);
    });
}

EMSCRIPTEN_KEEPALIVE const char* tq_edit_remove(const char* name, int index) {
    return editRoom(name, [&](std::string& text, const RoomSource& room, std::string& error) {
        return RoomSourceEdit::removeEntity(text, room, index, error);
    });
}

// Forgets a room (a new room undone).
EMSCRIPTEN_KEEPALIVE void tq_edit_drop(const char* name) {
    g_world.removeRoom(name);
}

// A new room joined to an existing one: its west door and, at (col, row) of `other`, a
// door named `otherDoor` leading into it.
EMSCRIPTEN_KEEPALIVE const char* tq_edit_new_room(const char* name, const char* song, int width,
                                                  int height, const char* other,
                                                  const char* otherDoor, int col, int row) {
    if (g_world.room(name))
        return answer(std::string("there is a room ") + name + " already");
    if (!g_world.room(other))
        return answer(std::string("no room ") + other);
    if (width < 3 || height < 3)
        return answer("a room needs at least 3 x 3 cells");
    std::string error;
    if (!g_world.setRoom(name, RoomSourceEdit::newRoom(name, song, width, height, other, otherDoor),
                         error))
        return answer(error);
    RoomEntity door;
    door.kind = EntityKind::Door;
    door.name = otherDoor;
    door.col = col;
    door.row = row;
    door.destRoom = name;
    door.destDoor = "west";
    const char* refused =
        editRoom(other, [&](std::string& text, const RoomSource& room, std::string& why) {
            return RoomSourceEdit::setEntity(text, room, -1, door, why);
        });
    if (*refused)
        g_world.removeRoom(name);
    return refused;
}

// How the text box lays a phrase out, glyph by glyph, and what is wrong with it.
EMSCRIPTEN_KEEPALIVE const char* tq_edit_phrase(const char* phrase) {
    const std::string text = phrase;
    EditorJson j;
    j.open('{').key("glyphs").open('[');
    layOutText(text, false, [&](std::size_t k, std::int32_t line, std::int32_t column) {
        // -2: "^", which the game draws as a random glyph.
        const int frame = text[k] == '^' ? -2 : fontFrame(text[k]);
        j.open('[').value(static_cast<int>(k)).value(line).value(column).value(frame).close(']');
    });
    j.close(']').key("lines").value(PhraseFit::lineCount(text));
    j.key("columns").value(kTextBoxColumns).key("boxLines").value(kTextBoxLines);
    std::vector<std::string> faults;
    for (const std::string& f : {PhraseFit::problem(text), PhraseFit::wrapFault(text)})
        if (!f.empty())
            faults.push_back(f);
    j.key("faults").values(faults).close('}');
    return answer(j.text());
}

// The rules' tables the page draws and chooses from.
EMSCRIPTEN_KEEPALIVE const char* tq_edit_tables() {
    EditorJson j;
    j.open('{').key("sprites").open('{');
    for (const SheetSprite& s : sheetSprites()) {
        j.key(s.name).open('[');
        for (const SheetRect& r : s.frames)
            j.open('[').value(r.x).value(r.y).value(r.w).value(r.h).close(']');
        j.close(']');
    }
    j.close('}').key("tiles").open('[');
    for (int id = 0; id < kTileIdCount; ++id) {
        if (!isKnownTileId(id))
            continue;
        j.open('{').key("id").value(id).key("name").value(tileName(id));
        j.key("walk").value(isWalkable(id, false, false)).key("everWalk").value(canEverWalk(id));
        j.close('}');
    }
    j.close(']').key("talkers").open('[');
    for (int i = 0; i < talkerTypeCount(); ++i) {
        const TalkerType& t = talkerTypeAt(i);
        if (!*t.type)
            continue;
        j.open('{').key("type").value(t.type).key("picture").value(t.picture ? t.picture : "");
        j.key("voice").value(t.voice).close('}');
    }
    j.close(']').key("songs").open('[');
    for (const char* song : kLevelSongNames)
        j.value(song);
    j.close(']').close('}');
    return answer(j.text());
}

// Play here: every stored room written as the game's room file into res/ (the played
// one with the player's start at the chosen cell), the items held as asked, and the
// game (started the first time) sent into that room.
EMSCRIPTEN_KEEPALIVE const char* tq_edit_play(const char* name, int col, int row, int items,
                                              int night) {
    const RoomSource* played = g_world.room(name);
    if (!played)
        return answer(std::string("no room ") + name);
    if (!played->inside(col, row) || !canEverWalk(played->tiles[row][col]))
        return answer("Tarvik cannot stand on that cell");
    for (const std::string& roomName : g_world.names()) {
        RoomSource room = *g_world.room(roomName);
        if (roomName == name) {
            RoomEntity start;
            start.kind = EntityKind::Player;
            start.col = col;
            start.row = row;
            room.entities.push_back(start);
        }
        // Names are plain (the reader allows letters, digits, _ and -), so this stays in res/.
        std::ofstream out("res/" + roomName + ".oel", std::ios::binary | std::ios::trunc);
        out << writeOel(room);
        if (!out)
            return answer("cannot write res/" + roomName + ".oel");
    }
    hasKey = (items & 1) != 0;
    hasBoat = (items & 2) != 0;
    hasCrown = (items & 4) != 0;
    gameStarted = true;
    gameEnding = false;
    const int hour = night ? 22 : 12;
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
    return answer("");
}

// Back to editing: the game stands still, silent, with no key held.
EMSCRIPTEN_KEEPALIVE void tq_edit_pause() {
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
EMSCRIPTEN_KEEPALIVE const char* tq_edit_hero() {
    Torva::Program* program = getProgram();
    const auto* room = dynamic_cast<const scTarvikRoom*>(program->currentScene.get());
    if (!room || !room->player)
        return answer("null");
    EditorJson j;
    j.open('{').key("room").value(room->name);
    j.key("col").value(room->player->x / kCellSize).key("row").value(room->player->y / kCellSize);
    j.key("x").value(room->player->x).key("y").value(room->player->y).close('}');
    return answer(j.text());
}

} // extern "C"
