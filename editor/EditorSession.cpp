/*
 * Keeps the rooms being edited as texts in sources, and turns the editor page's requests into text
 * edits or JSON answers. An author's change runs inside edit, which notes the rooms it is told of,
 * puts them back if the change fails and otherwise records one undo step. Within it, changeRoom
 * applies a room tool edit to one room and stores the result. A refusal is a non-empty sentence,
 * and "" means success. undo and redo pass steps through restore, which gives back the opposite
 * step for the other stack, and state and restoreState carry the rooms with both stacks as one
 * text.
 */
#include "EditorSession.h"

#include "EditorJson.h"
#include "StateText.h"

#include "authoring/OelWriter.h"
#include "authoring/PhraseFit.h"
#include "authoring/RoomSourceEdit.h"
#include "authoring/WorldFaults.h"
#include "rules/Geometry.h"
#include "rules/Items.h"
#include "rules/Palette.h"
#include "rules/SheetLayout.h"
#include "rules/Songs.h"
#include "rules/StartRoom.h"
#include "rules/TalkerTypes.h"
#include "rules/TextLayout.h"
#include "rules/TileTable.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace {

// Runs a text edit of the room tool on a stored room and stores the result.
template <typename Edit>
std::string changeRoom(WorldSources& sources, const std::string& name, Edit edit) {
    // The edit works on a copy of the text, while the parsed room it is given still describes that
    // text as stored. Nothing is stored before the edit has succeeded, so one that fails half way
    // leaves no partly changed text behind.
    const std::string* text = sources.text(name);
    const RoomSource* room = sources.room(name);
    if (!text || !room)
        return "no room " + name;
    std::string changed = *text;
    std::string error;
    if (!edit(changed, *room, error))
        return error;
    if (!sources.setRoom(name, changed, error))
        return error;
    return "";
}

// The source lines that state an entity, as the room tool writes them.
std::string sourceOf(const RoomEntity& e) {
    // A talker with two phrases gets two further say lines, in the order of the phrases, with no
    // newline after the last.
    std::string text = RoomSourceEdit::statement(e);
    if (e.kind == EntityKind::Talker)
        for (const std::string& phrase : e.phrases)
            text += "\nsay " + phrase;
    return text;
}

} // namespace

// Stores the text directly and not through edit, so opening a room adds no undo step and leaves
// the redo steps alone.
std::string EditorSession::openRoom(const std::string& name, const std::string& text) {
    std::string error;
    return sources.setRoom(name, text, error) ? "" : error;
}

// A room that does not exist gives "" just as an empty text would; roomNames tells the two apart.
std::string EditorSession::text(const std::string& name) const {
    const std::string* text = sources.text(name);
    return text ? *text : "";
}

std::vector<std::string> EditorSession::roomNames() const {
    return sources.names();
}

std::string EditorSession::roomJson(const std::string& name) const {
    const RoomSource* room = sources.room(name);
    if (!room)
        return "null";
    EditorJson j;
    j.open('{').key("name").value(room->name).key("song").value(room->song);
    j.key("width").value(room->widthCells()).key("height").value(room->heightCells());
    // The tiles go out as one flat list, row after row. In a room 10 cells wide the cell at column
    // 3, row 2 is number 2 * 10 + 3 = 23, counted from 0.
    j.key("tiles").open('[');
    for (const std::vector<int>& row : room->tiles)
        for (int id : row)
            j.value(id);
    j.close(']').key("entities").open('[');
    // An entity's place in this list is the index that moveEntity, setDoor and the other entity
    // methods take. After an entity is added, removed or reordered, the page has to read the room
    // again before it uses an index.
    for (const RoomEntity& e : room->entities) {
        j.open('{').key("kind").value(entityKeyword(e.kind)).key("line").value(e.line);
        j.key("col").value(e.col).key("row").value(e.row);
        j.key("type").value(e.type).key("phrases").values(e.phrases);
        j.key("name").value(e.name).key("destRoom").value(e.destRoom);
        j.key("destDoor").value(e.destDoor).key("width").value(e.widthCells);
        j.key("height").value(e.heightCells).key("locked").value(e.locked);
        j.key("source").value(sourceOf(e)).close('}');
    }
    j.close(']').close('}');
    return j.text();
}

// Runs a change as one unit that can be undone. The list must name each room the change may store,
// create or remove: a room left out is neither put back on failure nor brought back by undo.
template <typename Change>
std::string EditorSession::edit(const std::vector<std::string>& rooms, Change change) {
    Step before;
    for (const std::string& name : rooms) {
        // A room that does not exist yet is noted as nullopt, so that restoring the step removes
        // it again.
        const std::string* text = sources.text(name);
        before.emplace_back(name, text ? std::optional<std::string>(*text) : std::nullopt);
    }
    const std::string why = change();
    // A change over several rooms may have stored some of them before it failed. Putting the whole
    // step back makes it all or nothing; the opposite step that restore returns is not wanted
    // here.
    if (!why.empty()) {
        restore(before);
        return why;
    }
    // Compares texts, not intentions: painting a tile over itself gives the same text, and then
    // neither an undo step is added nor the redo steps lost. A room noted as nullopt counts as
    // unchanged only if it still does not exist.
    const bool same = std::all_of(before.begin(), before.end(), [&](const auto& entry) {
        const std::string* text = sources.text(entry.first);
        return entry.second ? text && *text == *entry.second : !text;
    });
    if (same)
        return "";
    // From here on the rooms differ from those the redo steps were taken from, so those steps no
    // longer apply.
    redoSteps.clear();
    if (inStroke && strokeStarted && !undoSteps.empty()) {
        // The stroke's step keeps each room as it was before the stroke began.
        Step& step = undoSteps.back();
        for (auto& entry : before) {
            // A room already in the step is skipped, since its entry is older than this one. If a
            // stroke turns text A into B and then C, the step goes on holding A, and one undo
            // leads back to it.
            const bool known = std::any_of(step.begin(), step.end(),
                                           [&](const auto& e) { return e.first == entry.first; });
            if (!known)
                step.push_back(std::move(entry));
        }
        return "";
    }
    undoSteps.push_back(std::move(before));
    // Inside a stroke the step just pushed becomes the one that later changes join. Outside a
    // stroke this stays false, so each change gets a step of its own.
    strokeStarted = inStroke;
    return "";
}

// Puts the rooms of a step back and returns the step that leads the other way. Each room's present
// text is read before it is overwritten or removed, with nullopt for a room that does not exist
// now.
EditorSession::Step EditorSession::restore(const Step& step) {
    Step now;
    for (const auto& [name, text] : step) {
        const std::string* current = sources.text(name);
        now.emplace_back(name, current ? std::optional<std::string>(*current) : std::nullopt);
        if (text) {
            // It was stored before, so it parses.
            std::string error;
            sources.setRoom(name, *text, error);
        } else {
            sources.removeRoom(name);
        }
    }
    return now;
}

// The corners are passed on as given. Whatever the room tool finds wrong with them comes back
// through changeRoom and edit as the reason.
std::string EditorSession::paint(const std::string& room, int col0, int row0, int col1, int row1,
                                 int tileId) {
    return edit({room}, [&] {
        return changeRoom(
            sources, room, [&](std::string& text, const RoomSource& source, std::string& error) {
                return RoomSourceEdit::paint(text, source, col0, row0, col1, row1, tileId, error);
            });
    });
}

std::string EditorSession::setEntity(const std::string& room, int index,
                                     const std::string& source) {
    // The statement is parsed before edit is entered, so a text that does not read as an entity is
    // refused without any room being looked at.
    RoomEntity entity;
    std::string error;
    if (!parseEntitySource(source, entity, error))
        return error;
    return edit({room}, [&] {
        return changeRoom(sources, room,
                          [&](std::string& text, const RoomSource& r, std::string& e) {
                              return RoomSourceEdit::setEntity(text, r, index, entity, e);
                          });
    });
}

std::string EditorSession::moveEntity(const std::string& room, int index, int col, int row) {
    return edit({room}, [&] {
        return changeRoom(sources, room,
                          [&](std::string& text, const RoomSource& r, std::string& e) {
                              // The index is checked here because the entity is read from the list
                              // before the room tool sees it. The message has the file and line
                              // form with 0 for the line, as in ":0: no entity 5".
                              if (index < 0 || index >= static_cast<int>(r.entities.size())) {
                                  e = r.file + ":0: no entity " + std::to_string(index);
                                  return false;
                              }
                              // A copy with only its cell changed, so the name, the phrases and
                              // the door's destination are written back as they were.
                              RoomEntity moved = r.entities[static_cast<std::size_t>(index)];
                              moved.col = col;
                              moved.row = row;
                              return RoomSourceEdit::setEntity(text, r, index, moved, e);
                          });
    });
}

std::string EditorSession::removeEntity(const std::string& room, int index) {
    return edit({room}, [&] {
        return changeRoom(sources, room,
                          [&](std::string& text, const RoomSource& r, std::string& e) {
                              return RoomSourceEdit::removeEntity(text, r, index, e);
                          });
    });
}

std::string EditorSession::newRoom(const std::string& name, const std::string& song, int width,
                                   int height, const std::string& other,
                                   const std::string& otherDoor, int col, int row) {
    // The new room's own door goes on its west side; newRoomOnSide offers the other sides.
    return newRoomOnSide(name, song, width, height, "west", other, otherDoor, col, row);
}

// Changes made between beginStroke and endStroke share one undo step, so a drag that paints forty
// cells one at a time is taken back at once. The first change that alters a text makes the step,
// and a stroke that alters nothing leaves none.
void EditorSession::beginStroke() {
    inStroke = true;
    strokeStarted = false;
}

void EditorSession::endStroke() {
    inStroke = false;
    strokeStarted = false;
}

bool EditorSession::undo() {
    if (undoSteps.empty())
        return false;
    // The stroke must end before the stacks move. Otherwise the next change would join whichever
    // step is then on top, which belongs to an earlier change.
    endStroke();
    // restore reads the step while it is still on the stack, so it is popped only afterwards.
    redoSteps.push_back(restore(undoSteps.back()));
    undoSteps.pop_back();
    return true;
}

// The mirror of undo: the rooms as they stand before the redo become the undo step. It is pushed
// directly and not through edit, which would clear the remaining redo steps.
bool EditorSession::redo() {
    if (redoSteps.empty())
        return false;
    endStroke();
    undoSteps.push_back(restore(redoSteps.back()));
    redoSteps.pop_back();
    return true;
}

namespace {

// The first field of a kept state, so that a text of any other kind is not read as one.
constexpr const char* kStateKind = "tarviks-quest editor state 1";
// More than any author makes; a larger count is a damaged text.
constexpr int kMostStateEntries = 1000000;

// Writes the count of entries, then for each the room's name, a 1 or 0 for whether it had a text,
// and the text if it did. restoreState reads the fields in this same order, so the two must change
// together.
void writeStep(StateWriter& out,
               const std::vector<std::pair<std::string, std::optional<std::string>>>& step) {
    out.number(static_cast<int>(step.size()));
    for (const auto& [name, text] : step) {
        out.field(name).number(text ? 1 : 0);
        if (text)
            out.field(*text);
    }
}

} // namespace

// The order is the kind, the rooms as a count with names and texts, then the undo steps and the
// redo steps, each stack with its own count. A stroke in progress is not kept.
std::string EditorSession::state() const {
    StateWriter out;
    out.field(kStateKind);
    const std::vector<std::string> names = sources.names();
    out.number(static_cast<int>(names.size()));
    // The names come from sources itself, so each has a text and the pointer can be followed
    // without a check.
    for (const std::string& name : names)
        out.field(name).field(*sources.text(name));
    for (const std::vector<Step>* steps : {&undoSteps, &redoSteps}) {
        out.number(static_cast<int>(steps->size()));
        for (const Step& step : *steps)
            writeStep(out, step);
    }
    return out.text();
}

// Reads what state wrote. Any refusal before the assignments at the end leaves the rooms and both
// histories as they were, because until then only local copies are filled.
std::string EditorSession::restoreState(const std::string& state) {
    const std::string damaged = "the changes kept in this browser are damaged";
    StateReader in(state);
    std::string kind;
    if (!in.field(kind) || kind != kStateKind)
        return "the changes kept in this browser are not the editor's";
    // Everything is read and checked before anything is replaced.
    WorldSources restored = sources;
    int rooms = 0;
    if (!in.number(rooms, kMostStateEntries))
        return damaged;
    for (int i = 0; i < rooms; ++i) {
        std::string name, text, error;
        if (!in.field(name) || !in.field(text))
            return damaged;
        // Storing the room in the copy is also the check that its text reads as a room.
        if (!restored.setRoom(name, text, error))
            return "a kept room does not read as a room: " + error;
    }
    // The first history is the undo stack and the second the redo stack, in the order state writes
    // them.
    std::vector<Step> histories[2];
    for (std::vector<Step>& steps : histories) {
        int count = 0;
        if (!in.number(count, kMostStateEntries))
            return damaged;
        for (int i = 0; i < count; ++i) {
            int size = 0;
            if (!in.number(size, kMostStateEntries))
                return damaged;
            Step step;
            for (int k = 0; k < size; ++k) {
                std::string name, text, error;
                int has = 0;
                // The text is read only when the flag says there is one. Reading it regardless
                // would take the next entry's name for a text and put all later fields out of
                // place.
                if (!in.field(name) || !in.number(has, 1) || (has && !in.field(text)))
                    return damaged;
                // A step puts its texts back on undo or redo: each must read as its room.
                RoomSource scratch;
                // The parsed room is thrown away; only whether it parses matters. restore ignores
                // the error from setRoom, so a bad text has to be stopped here.
                if (has && !parseRoomSource(text, name + ".room", name, scratch, error))
                    return "a kept step does not read as a room: " + error;
                step.emplace_back(name, has ? std::optional<std::string>(text) : std::nullopt);
            }
            steps.push_back(std::move(step));
        }
    }
    // Text left over after the last step means the counts do not match the content, so the whole
    // is refused.
    if (!in.atEnd())
        return damaged;
    sources = std::move(restored);
    undoSteps = std::move(histories[0]);
    redoSteps = std::move(histories[1]);
    // A stroke begun before the restore must not let the next change join a step that has just
    // been read in.
    endStroke();
    return "";
}

std::string EditorSession::checkJson(bool night) const {
    // The hour is chosen once, so the faults and the route below describe the same time of day.
    const WorldSources::Check check = sources.check(night ? kNightHour : kDayHour);
    EditorJson j;
    j.open('{').key("faults").open('[');
    for (const WorldSources::Fault& f : check.faults) {
        j.open('{').key("tool").value(f.tool).key("room").value(f.room);
        j.key("line").value(f.line).key("col").value(f.column).key("row").value(f.row);
        j.key("message").value(f.message).key("level").value(f.error ? "error" : "warning");
        j.key("how").value(f.howToMend).key("entity").value(f.entity);
        j.key("phrase").value(f.phrase).key("mend").value(f.mend).close('}');
    }
    // The route comes from the same check as the faults, and its fields are written whether or not
    // a way was found. The page should look at found before it relies on the others.
    const WinningRoute& route = check.route;
    j.close(']').key("route").open('{').key("found").value(route.found);
    j.key("moves").value(static_cast<int>(route.moves.size()));
    // Said once: what cannot be reached; where the way stops is the route's fault.
    j.key("failure").value(route.found || route.block.item.empty()
                               ? route.failure
                               : "the " + route.block.item + " cannot be reached");
    j.key("rooms").values(route.roomsPassed);
    j.key("blocked").open('{').key("room").value(route.block.room);
    j.key("col").value(route.block.column).key("row").value(route.block.row);
    j.key("what").value(route.block.what).close('}');
    j.close('}').close('}');
    return j.text();
}

std::string EditorSession::phraseJson(const std::string& text) {
    EditorJson j;
    j.open('{').key("glyphs").open('[');
    // Each glyph becomes a list of four numbers: its place in the text, its line, its column and
    // its font frame. The place lets the page match a glyph to the character it came from, since a
    // line break in the layout shifts lines and columns.
    layOutText(text, false, [&](std::size_t k, std::int32_t line, std::int32_t column) {
        // -2: "^", which the game draws as a random glyph.
        const int frame = text[k] == '^' ? -2 : fontFrame(text[k]);
        j.open('[').value(static_cast<int>(k)).value(line).value(column).value(frame).close(']');
    });
    j.close(']').key("lines").value(PhraseFit::lineCount(text));
    j.key("columns").value(kTextBoxColumns).key("boxLines").value(kTextBoxLines);
    j.key("faults").open('[');
    for (const PhraseFit::Fault& f : PhraseFit::faults(text)) {
        j.open('{').key("level").value(f.error ? "error" : "warning");
        j.key("message").value(f.message).key("how").value(f.howToMend);
        j.key("mend").value(f.mend).key("at").value(static_cast<int>(f.at));
        j.key("length").value(static_cast<int>(f.length)).close('}');
    }
    j.close(']').close('}');
    return j.text();
}

// Gathers the game's fixed tables for the page, so that the editor draws and judges with the same
// values as the rules. Nothing here depends on the rooms being edited.
std::string EditorSession::tablesJson() {
    EditorJson j;
    j.open('{').key("sprites").open('{');
    for (const SheetSprite& s : sheetSprites()) {
        j.key(s.name).open('[');
        // Each frame is a list of x, y, width and height on the sheet, and a sprite's frames keep
        // their order.
        for (const SheetRect& r : s.frames)
            j.open('[').value(r.x).value(r.y).value(r.w).value(r.h).close(']');
        j.close(']');
    }
    j.close('}').key("palette").open('[');
    for (int i = 0; i < 4; ++i) {
        const std::array<std::uint8_t, 3> rgb = paletteRgb(i);
        // Eight characters hold "#", six hex digits and the final zero. The parts 255, 0 and 16
        // give "#ff0010".
        char colour[8];
        std::snprintf(colour, sizeof colour, "#%02x%02x%02x", rgb[0], rgb[1], rgb[2]);
        j.value(colour);
    }
    j.close(']').key("cellSize").value(kCellSize).key("glyphSize").value(kGlyphSize);
    j.key("startRoom").value(kStartRoom).key("invisibleWall").value(kInvisibleWallTile);
    j.key("nowhere").value(RoomSourceEdit::kNowhere);
    j.key("hero").value(kHeroSprite).key("lock").value(kLockSprite).key("font").value(kFontSprite);
    j.key("textBox").open('{').key("columns").value(kTextBoxColumns);
    j.key("lines").value(kTextBoxLines).close('}');
    j.key("kinds").open('[');
    for (EntityKind kind : {EntityKind::Talker, EntityKind::Door, EntityKind::Player,
                            EntityKind::Key, EntityKind::Boat, EntityKind::Crown})
        j.value(entityKeyword(kind));
    j.close(']').key("items").open('{');
    for (const ItemName& item : kItemNames)
        j.key(item.keyword).value(item.picture);
    j.close('}').key("tiles").open('[');
    // Unknown ids are skipped, so a tile's place in the list can differ from its id. The page has
    // to look tiles up by the id field.
    for (int id = 0; id < kTileIdCount; ++id) {
        if (!isKnownTileId(id))
            continue;
        // What opens a tile Tarvik cannot walk on at first.
        const char* needs = "";
        // The second argument of isWalkable stands for having the boat and the third for having
        // the key. The boat is tried first, so a tile that either one opens is given as needing
        // the boat. A tile that neither opens alone keeps "".
        if (!isWalkable(id, false, false) && isWalkable(id, true, false))
            needs = itemName(Item::Boat).keyword;
        else if (!isWalkable(id, false, false) && isWalkable(id, false, true))
            needs = itemName(Item::Key).keyword;
        j.open('{').key("id").value(id).key("name").value(tileName(id));
        // Tile 0 and the invisible wall are sent with an empty sprite name, which tells the page
        // that there is no picture to look up.
        j.key("sprite").value(id == 0 || id == kInvisibleWallTile ? "" : tileSpriteName(id));
        j.key("walk").value(isWalkable(id, false, false)).key("everWalk").value(canEverWalk(id));
        j.key("needs").value(needs).close('}');
    }
    j.close(']').key("talkers").open('[');
    for (int i = 0; i < talkerTypeCount(); ++i) {
        const TalkerType& t = talkerTypeAt(i);
        // Entries with an empty type are left out, so here too the place in the list is not the
        // index in the table.
        if (!*t.type)
            continue;
        j.open('{').key("type").value(t.type).key("picture").value(t.picture ? t.picture : "");
        j.key("voice").value(t.voice);
        // Presence goes by the voice, asked once for each of the two hours, so a talker can be
        // marked for day, for night or for both.
        j.key("byDay").value(isTalkerPresent(t.voice, kDayHour));
        j.key("atNight").value(isTalkerPresent(t.voice, kNightHour)).close('}');
    }
    j.close(']').key("songFiles").open('{');
    for (int i = 0; i < kLevelSongCount; ++i)
        j.key(kLevelSongNames[i]).value(kLevelSongFiles[i]);
    j.close('}').key("songs").open('[');
    for (const char* song : kLevelSongNames)
        j.value(song);
    j.close(']').close('}');
    return j.text();
}

std::string EditorSession::playFiles(const std::string& name, int col, int row,
                                     std::vector<RoomFile>& files) const {
    const RoomSource* played = sources.room(name);
    if (!played)
        return "no room " + name;
    // inside comes first because the tiles are indexed without a check of their own. The test is
    // canEverWalk, so a cell that Tarvik could not enter at the outset is still accepted as a
    // start.
    if (!played->inside(col, row) || !canEverWalk(played->tiles[row][col]))
        return "Tarvik cannot stand on that cell";
    // The caller's list is emptied only once the request is accepted; a refusal leaves it as it
    // was.
    files.clear();
    for (const std::string& roomName : sources.names()) {
        // A copy, so the start added below goes into the played files only. The stored room and
        // the undo steps do not change.
        RoomSource room = *sources.room(roomName);
        if (roomName == name) {
            RoomEntity start;
            start.kind = EntityKind::Player;
            start.col = col;
            start.row = row;
            room.entities.push_back(start);
        }
        files.push_back({roomName, writeOel(room)});
    }
    return "";
}

std::string EditorSession::worldJson(bool night) const {
    // Both searches run on this one map, so the route and the reachable rooms belong to the same
    // hour.
    const WorldMap world = sources.worldMap(night ? kNightHour : kDayHour);
    const WinningRoute route = findWinningRoute(world, RouteOptions());
    // Without the crown the search never ends early: it stands in every room Tarvik can
    // walk into, holding whatever else he can find.
    RouteOptions walkAnywhere;
    walkAnywhere.withheld.insert(Item::Crown);
    const std::set<std::string> reachable = findWinningRoute(world, walkAnywhere).roomsSeen;

    EditorJson j;
    j.open('{').key("startRoom").value(kStartRoom).key("rooms").open('[');
    for (const std::string& name : sources.names()) {
        const RoomSource& room = *sources.room(name);
        j.open('{').key("name").value(name).key("width").value(room.widthCells());
        j.key("height").value(room.heightCells());
        // This comes from the second search, so a room that the winning route passes by still
        // counts as reachable.
        j.key("reachable").value(reachable.count(name) > 0).key("tiles").open('[');
        for (const std::vector<int>& row : room.tiles)
            for (int id : row)
                j.value(id);
        j.close(']').key("doors").open('[');
        for (const RoomEntity& e : room.entities) {
            if (e.kind != EntityKind::Door)
                continue;
            j.open('{').key("name").value(e.name).key("col").value(e.col).key("row").value(e.row);
            j.key("width").value(e.widthCells).key("height").value(e.heightCells);
            j.key("destRoom").value(e.destRoom).key("destDoor").value(e.destDoor);
            j.key("locked").value(e.locked).close('}');
        }
        j.close(']').close('}');
    }
    j.close(']').key("route").open('{').key("found").value(route.found);
    // The options must be those the route was found with, not walkAnywhere, for the rooms to
    // follow that route.
    j.key("rooms").values(roomsAlongRoute(world, RouteOptions(), route));
    j.close('}').close('}');
    return j.text();
}

namespace {

// The rooms with a door that leads to the room, each once.
std::vector<std::string> roomsLeadingTo(const WorldSources& sources, const std::string& room) {
    std::vector<std::string> rooms;
    // The room itself is left out even if one of its doors leads back into it, so callers that
    // need it add it themselves. The break keeps a room with two such doors from being listed
    // twice.
    for (const std::string& name : sources.names())
        for (const RoomEntity& e : sources.room(name)->entities)
            if (e.kind == EntityKind::Door && e.destRoom == room && name != room) {
                rooms.push_back(name);
                break;
            }
    return rooms;
}

// Why a room may not take the name, in the author's words; "" when it may.
std::string nameRefused(const WorldSources& sources, const std::string& name) {
    // Storing under a name already in use would overwrite that room, so the methods that make or
    // rename a room ask here first.
    if (sources.room(name))
        return "there is a room " + name + " already";
    if (name == RoomSourceEdit::kNowhere)
        return std::string("'") + RoomSourceEdit::kNowhere +
               "' is where a door leads before it is joined: give the room another name";
    return "";
}

// The one room the game begins in keeps its name: the game asks for it by that name.
std::string startRoomKept(const std::string& room) {
    return room == kStartRoom ? room + " is where the game begins, so it stays" : "";
}

// Gives the first door of that name, or null. The pointer leads into the room's own list, so it is
// good only until that room is stored again.
const RoomEntity* doorNamed(const RoomSource& room, const std::string& name) {
    for (const RoomEntity& e : room.entities)
        if (e.kind == EntityKind::Door && e.name == name)
            return &e;
    return nullptr;
}

} // namespace

std::string EditorSession::resizeRoom(const std::string& room, int left, int top, int right,
                                      int bottom, int tileId, bool dropOutside) {
    const RoomSource* r = sources.room(room);
    if (!r)
        return "no room " + room;
    // The four numbers are cells added on each side, and negative ones take cells away. A room 10
    // wide with left -4 and right -5 keeps one column and passes; with -5 and -5 it would keep
    // none and is refused.
    if (r->widthCells() + left + right < 1 || r->heightCells() + top + bottom < 1)
        return "a room needs a cell at least";
    // Filled by the room tool inside the edit and read again once changeRoom returns, which is why
    // it is declared out here.
    std::vector<std::string> outside;
    return edit({room}, [&] {
        const std::string why =
            changeRoom(sources, room, [&](std::string& text, const RoomSource& s, std::string& e) {
                return RoomSourceEdit::resize(text, s, left, top, right, bottom, tileId,
                                              dropOutside, outside, e);
            });
        // The list replaces the tool's own message only when the resize failed, something fell
        // outside and the author had not agreed to drop it. Returning it non-empty makes edit put
        // the room back.
        if (why.empty() || outside.empty() || dropOutside)
            return why;
        std::string lost = "these would fall outside " + room + ": ";
        for (std::size_t i = 0; i < outside.size(); ++i)
            lost += (i ? ", " : "") + outside[i];
        return lost;
    });
}

// Tells what a resize would drop without doing it. An unknown room gives an empty list, the same
// answer as when nothing falls outside.
std::string EditorSession::outsideJson(const std::string& room, int left, int top, int right,
                                       int bottom) const {
    const RoomSource* r = sources.room(room);
    std::vector<std::string> outside;
    if (r) {
        // The resize is tried on a copy of the text that is then thrown away. Dropping is allowed,
        // and the tile for new cells does not matter, as only the list of what fell outside is
        // used.
        std::string text = *sources.text(room);
        std::string error;
        RoomSourceEdit::resize(text, *r, left, top, right, bottom, 0, true, outside, error);
    }
    EditorJson j;
    j.values(outside);
    return j.text();
}

std::string EditorSession::renameRoom(const std::string& room, const std::string& name) {
    if (!sources.room(room))
        return "no room " + room;
    if (name == room)
        return "";
    const std::string why = startRoomKept(room) + nameRefused(sources, name);
    if (!why.empty())
        return why;
    // The new name is listed although no such room exists yet: its entry is nullopt, so undo
    // removes the new room as well as bringing the old one back.
    std::vector<std::string> touched = roomsLeadingTo(sources, room);
    touched.push_back(room);
    touched.push_back(name);
    return edit(touched, [&]() -> std::string {
        // The text is copied and renamed while the old room is still stored, because removing the
        // room ends the life of what sources holds for it.
        std::string text = *sources.text(room);
        std::string error;
        if (!RoomSourceEdit::rename(text, *sources.room(room), name, error))
            return error;
        sources.removeRoom(room);
        if (!sources.setRoom(name, text, error))
            return error;
        // The search still asks for the old name, which the doors of other rooms go on using. It
        // runs after the swap on purpose: the room now stands under its new name, so if a door of
        // its own still leads to the old name, it is found too.
        for (const std::string& other : roomsLeadingTo(sources, room)) {
            const std::string why = changeRoom(
                sources, other, [&](std::string& t, const RoomSource& r, std::string& e) {
                    return RoomSourceEdit::retarget(t, r, room, "", name, "", e);
                });
            if (!why.empty())
                return why;
        }
        return "";
    });
}

std::string EditorSession::deleteRoom(const std::string& room, bool removeDoors) {
    if (!sources.room(room))
        return "no room " + room;
    const std::string kept = startRoomKept(room);
    if (!kept.empty())
        return kept;
    // All rooms with a door to this one are noted with it, so one undo brings back the room and
    // the doors together.
    std::vector<std::string> touched = roomsLeadingTo(sources, room);
    touched.push_back(room);
    return edit(touched, [&]() -> std::string {
        const std::vector<std::string> others = roomsLeadingTo(sources, room);
        sources.removeRoom(room);
        for (const std::string& other : others) {
            const std::string why = changeRoom(
                sources, other, [&](std::string& t, const RoomSource& r, std::string& e) {
                    // Either the doors go with the room, or they stay and lead to kNowhere, the
                    // mark of a door not yet joined. No door of another room is left leading to a
                    // room that is gone.
                    return removeDoors
                               ? RoomSourceEdit::removeDoorsTo(t, r, room, e)
                               : RoomSourceEdit::retarget(t, r, room, "", RoomSourceEdit::kNowhere,
                                                          RoomSourceEdit::kNowhere, e);
                });
            if (!why.empty())
                return why;
        }
        return "";
    });
}

std::string EditorSession::setSong(const std::string& room, const std::string& song) {
    return edit({room}, [&] {
        return changeRoom(sources, room,
                          [&](std::string& text, const RoomSource& r, std::string& e) {
                              return RoomSourceEdit::setSong(text, r, song, e);
                          });
    });
}

std::string EditorSession::reorderEntity(const std::string& room, int index, int delta) {
    const RoomSource* r = sources.room(room);
    // Catches a move past either end so the author gets a plain sentence: index 0 with delta -1
    // would be -1, before the first. An unknown room or a bad index is not answered here but goes
    // on to changeRoom and the room tool.
    if (r && index >= 0 && index < static_cast<int>(r->entities.size())) {
        if (index + delta < 0)
            return "it comes first in " + room + " already";
        if (index + delta >= static_cast<int>(r->entities.size()))
            return "it comes last in " + room + " already";
    }
    return edit({room}, [&] {
        return changeRoom(sources, room,
                          [&](std::string& text, const RoomSource& r, std::string& e) {
                              return RoomSourceEdit::reorder(text, r, index, delta, e);
                          });
    });
}

std::string EditorSession::duplicateRoom(const std::string& room, const std::string& name) {
    if (!sources.room(room))
        return "no room " + room;
    const std::string why = nameRefused(sources, name);
    if (!why.empty())
        return why;
    // Only the new name is noted, because the original is read and never stored; undo simply
    // removes the copy.
    return edit({name}, [&]() -> std::string {
        const RoomSource& original = *sources.room(room);
        std::string text = *sources.text(room);
        std::string error;
        if (!RoomSourceEdit::rename(text, original, name, error))
            return error;
        // After the rename the original's parsed form no longer describes the text, so the text is
        // parsed again before the doors are retargeted. The three calls run in order and stop at
        // the first failure, which leaves its reason in error.
        RoomSource copy;
        if (!parseRoomSource(text, original.file, name, copy, error) ||
            !RoomSourceEdit::retarget(text, copy, "", "", RoomSourceEdit::kNowhere,
                                      RoomSourceEdit::kNowhere, error) ||
            !sources.setRoom(name, text, error))
            return error;
        return "";
    });
}

std::string EditorSession::newRoomOnSide(const std::string& name, const std::string& song,
                                         int width, int height, const std::string& side,
                                         const std::string& other, const std::string& otherDoor,
                                         int col, int row) {
    const std::string refused = nameRefused(sources, name);
    if (!refused.empty())
        return refused;
    if (!sources.room(other))
        return "no room " + other;
    if (width < 3 || height < 3)
        return "a room needs at least 3 x 3 cells";
    // The text is made before edit is entered, and an empty one means that the side was not
    // recognised, so no room has been touched when that is refused.
    const std::string text =
        RoomSourceEdit::newRoomOnSide(name, song, width, height, side, other, otherDoor);
    if (text.empty())
        return "a door goes on the west, east, north or south side, not '" + side + "'";
    // Two rooms change: the new one is stored, then the other gets a door to it. If that door is
    // refused, edit removes the new room again.
    return edit({name, other}, [&]() -> std::string {
        std::string error;
        if (!sources.setRoom(name, text, error))
            return error;
        RoomEntity door;
        door.kind = EntityKind::Door;
        door.name = otherDoor;
        door.col = col;
        door.row = row;
        door.destRoom = name;
        // The door's partner in the new room goes by the name of its side: with side "west" this
        // door leads to the door "west".
        door.destDoor = side;
        return changeRoom(sources, other, [&](std::string& t, const RoomSource& r, std::string& e) {
            // Index -1 adds an entity, where an index from the list replaces one.
            return RoomSourceEdit::setEntity(t, r, -1, door, e);
        });
    });
}

// Replaces a door and, if its name changed, follows the change in the doors that led to it.
// setEntity makes no such correction, so a door should be renamed through this method.
std::string EditorSession::setDoor(const std::string& room, int index, const std::string& source) {
    const RoomSource* r = sources.room(room);
    if (!r)
        return "no room " + room;
    if (index < 0 || index >= static_cast<int>(r->entities.size()) ||
        r->entities[static_cast<std::size_t>(index)].kind != EntityKind::Door)
        return "that is not a door of " + room;
    RoomEntity door;
    std::string error;
    if (!parseEntitySource(source, door, error))
        return error;
    // Copied now, because storing the room inside the edit replaces the entity that r leads to.
    const std::string oldName = r->entities[static_cast<std::size_t>(index)].name;
    std::vector<std::string> touched = roomsLeadingTo(sources, room);
    touched.push_back(room);
    return edit(touched, [&]() -> std::string {
        std::string why =
            changeRoom(sources, room, [&](std::string& t, const RoomSource& s, std::string& e) {
                return RoomSourceEdit::setEntity(t, s, index, door, e);
            });
        // The work is done if the first edit failed, if the new statement is no longer a door, or
        // if the name is the same. Only a new name leaves other doors leading to the old one.
        if (!why.empty() || door.kind != EntityKind::Door || door.name == oldName)
            return why;
        // The doors that led to it, this room's own included, lead to it by its new name.
        std::vector<std::string> partners = roomsLeadingTo(sources, room);
        partners.push_back(room);
        // If a door of the cave is renamed from "a" to "b", doors that led to "a" in the cave now
        // lead to "b" there. The old name is passed along so that doors to the cave's other doors
        // can be told apart.
        for (const std::string& other : partners) {
            why = changeRoom(
                sources, other, [&](std::string& t, const RoomSource& s, std::string& e) {
                    return RoomSourceEdit::retarget(t, s, room, oldName, room, door.name, e);
                });
            if (!why.empty())
                return why;
        }
        return "";
    });
}

// Makes two doors lead to each other. Only these two are rewritten: a third door that led to
// either of them keeps its destination.
std::string EditorSession::joinDoors(const std::string& room, int index,
                                     const std::string& destRoom, const std::string& destDoor) {
    const RoomSource* here = sources.room(room);
    const RoomSource* there = sources.room(destRoom);
    if (!here)
        return "no room " + room;
    if (!there)
        return "no room " + destRoom;
    if (index < 0 || index >= static_cast<int>(here->entities.size()) ||
        here->entities[static_cast<std::size_t>(index)].kind != EntityKind::Door)
        return "that is not a door of " + room;
    const RoomEntity* partner = doorNamed(*there, destDoor);
    if (!partner)
        return destRoom + " has no door " + destDoor;
    // Both doors are copied, and the partner's index taken, before the edit, because here, there
    // and partner lead into rooms that storing will replace.
    RoomEntity door = here->entities[static_cast<std::size_t>(index)];
    RoomEntity back = *partner;
    // The partner is an element of the room's list, so its distance from the first element is its
    // index.
    const int backIndex = static_cast<int>(partner - there->entities.data());
    if (room == destRoom && backIndex == index)
        return "a door cannot lead to itself";
    door.destRoom = destRoom;
    door.destDoor = destDoor;
    back.destRoom = room;
    back.destDoor = door.name;
    return edit({room, destRoom}, [&]() -> std::string {
        const std::string why =
            changeRoom(sources, room, [&](std::string& t, const RoomSource& s, std::string& e) {
                return RoomSourceEdit::setEntity(t, s, index, door, e);
            });
        if (!why.empty())
            return why;
        // changeRoom fetches the room anew, so when both doors stand in one room this second edit
        // builds on the first.
        return changeRoom(sources, destRoom,
                          [&](std::string& t, const RoomSource& s, std::string& e) {
                              return RoomSourceEdit::setEntity(t, s, backIndex, back, e);
                          });
    });
}

// Adds a door that is not joined to anything yet. With mend the place is first put right by the
// advice of doorPlace; without it the door goes on the very cell given.
std::string EditorSession::addDoor(const std::string& room, const std::string& name, int col,
                                   int row, bool mend) {
    const RoomSource* r = sources.room(room);
    if (!r)
        return "no room " + room;
    RoomEntity door;
    door.kind = EntityKind::Door;
    door.name = name;
    door.col = col;
    door.row = row;
    door.destRoom = RoomSourceEdit::kNowhere;
    door.destDoor = RoomSourceEdit::kNowhere;
    return edit({room}, [&]() -> std::string {
        if (mend) {
            // Moved to the cell in front, which may want its hatch in turn.
            std::string fault;
            std::string how;
            // The place is written straight into the door. doorPlace gives back the cell it was
            // asked about when it has no better one, so door.col and door.row hold good in every
            // case.
            doorPlace(*sources.room(room), col, row, fault, how, door.col, door.row);
            // The cell is passed by value as well as by reference, so using door.col and door.row
            // for both the question and the answer works. The cell found can be walked on, so this
            // second call can ask for a hatch but not for another move.
            if (how == "move")
                doorPlace(*sources.room(room), door.col, door.row, fault, how, door.col, door.row);
            // The hatch is painted in the same edit that adds the door, so one undo takes back
            // both, and a refused door leaves no hatch behind.
            if (how == "hatch") {
                const std::string why = changeRoom(
                    sources, room, [&](std::string& t, const RoomSource& s, std::string& e) {
                        return RoomSourceEdit::paint(t, s, door.col, door.row, door.col, door.row,
                                                     kHatchTile, e);
                    });
                if (!why.empty())
                    return why;
            }
        }
        return changeRoom(sources, room, [&](std::string& t, const RoomSource& s, std::string& e) {
            return RoomSourceEdit::setEntity(t, s, -1, door, e);
        });
    });
}

// Unlike roomsLeadingTo, this lists each door and not each room, so a room with two doors to this
// one appears twice. Doors inside the room itself are left out.
std::string EditorSession::doorsToJson(const std::string& room) const {
    EditorJson j;
    j.open('[');
    for (const std::string& name : sources.names())
        for (const RoomEntity& e : sources.room(name)->entities)
            if (e.kind == EntityKind::Door && e.destRoom == room && name != room)
                j.open('{').key("room").value(name).key("door").value(e.name).close('}');
    j.close(']');
    return j.text();
}

// Judges a cell as a place for a door. fault says what is wrong, or "", and mend is "move",
// "hatch" or "" when there is nothing to propose. mendCol and mendRow start as the cell itself and
// change only for a move.
void EditorSession::doorPlace(const RoomSource& room, int col, int row, std::string& fault,
                              std::string& mend, int& mendCol, int& mendRow) {
    fault.clear();
    mend.clear();
    mendCol = col;
    mendRow = row;
    // tileAt answers below 0 outside the room, which must be settled before the id is used to look
    // up a tile.
    const int id = room.tileAt(col, row);
    if (id < 0) {
        fault = "the cell is outside the room";
        return;
    }
    if (!canEverWalk(id)) {
        fault = std::string("a door stands where Tarvik walks, and ") + tileName(id) +
                " can never be walked on";
        // The cell in front: the neighbour towards the middle of the room first.
        const int dc = col * 2 < room.widthCells() ? 1 : -1;
        const int dr = row * 2 < room.heightCells() ? 1 : -1;
        // The axis on which the cell lies further from the middle is tried first. For column 0,
        // row 4 of that room the distances are 10 and 0, so it is the columns, and column 1, row 4
        // comes first. For column 5, row 0 they are 0 and 8, so it is column 5, row 1.
        const bool acrossFirst =
            std::abs(col * 2 - room.widthCells()) >= std::abs(row * 2 - room.heightCells());
        const std::array<std::array<int, 2>, 4> steps =
            acrossFirst ? std::array<std::array<int, 2>, 4>{{{dc, 0}, {0, dr}, {0, -dr}, {-dc, 0}}}
                        : std::array<std::array<int, 2>, 4>{{{0, dr}, {dc, 0}, {-dc, 0}, {0, -dr}}};
        for (const auto& [c, r] : steps) {
            const int near = room.tileAt(col + c, row + r);
            // Neighbours outside the room answer below 0 and are passed over, so a cell on the
            // edge never sends the door out.
            if (near >= 0 && canEverWalk(near)) {
                mend = "move";
                mendCol = col + c;
                mendRow = row + r;
                return;
            }
        }
        // No neighbour can be walked on: the fault stands with an empty mend, and the author has
        // to choose another cell.
        return;
    }
    // Reached only for a cell that can be walked on, so a wall inside the room is answered with a
    // move first. The door is measured as one cell by one.
    if (isInsideDoor(col, row, 1, 1, room.widthCells(), room.heightCells()) && id != kHatchTile) {
        fault = "a door inside the room shows only on the hatch, and nobody could tell it is there";
        mend = "hatch";
    }
}

// Gives the page the same judgement that addDoor acts on, without changing the room. An empty
// fault means the cell will do as it is.
std::string EditorSession::doorPlaceJson(const std::string& room, int col, int row) const {
    const RoomSource* r = sources.room(room);
    if (!r)
        return "null";
    std::string fault;
    std::string mend;
    int mendCol = col;
    int mendRow = row;
    doorPlace(*r, col, row, fault, mend, mendCol, mendRow);
    EditorJson j;
    j.open('{').key("fault").value(fault).key("mend").value(mend);
    j.key("col").value(mendCol).key("row").value(mendRow).close('}');
    return j.text();
}

// Asks the room tool for the cell of a side's door from the side and the size alone, so it can be
// answered before the room exists.
std::string EditorSession::sideCellJson(const std::string& side, int width, int height) {
    int col = 0;
    int row = 0;
    RoomSourceEdit::sideDoorCell(side, width, height, col, row);
    EditorJson j;
    j.open('{').key("col").value(col).key("row").value(row).close('}');
    return j.text();
}
