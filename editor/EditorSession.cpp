#include "EditorSession.h"

#include "EditorJson.h"

#include "authoring/OelWriter.h"
#include "authoring/PhraseFit.h"
#include "authoring/RoomSourceEdit.h"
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

namespace {

// Runs a text edit of the room tool on a stored room and stores the result.
template <typename Edit>
std::string changeRoom(WorldSources& sources, const std::string& name, Edit edit) {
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
    std::string text = RoomSourceEdit::statement(e);
    if (e.kind == EntityKind::Talker)
        for (const std::string& phrase : e.phrases)
            text += "\nsay " + phrase;
    return text;
}

} // namespace

std::string EditorSession::openRoom(const std::string& name, const std::string& text) {
    std::string error;
    return sources.setRoom(name, text, error) ? "" : error;
}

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
        j.key("height").value(e.heightCells).key("locked").value(e.locked);
        j.key("source").value(sourceOf(e)).close('}');
    }
    j.close(']').close('}');
    return j.text();
}

template <typename Change>
std::string EditorSession::edit(const std::vector<std::string>& rooms, Change change) {
    Step before;
    for (const std::string& name : rooms) {
        const std::string* text = sources.text(name);
        before.emplace_back(name, text ? std::optional<std::string>(*text) : std::nullopt);
    }
    const std::string why = change();
    if (!why.empty()) {
        restore(before);
        return why;
    }
    const bool same = std::all_of(before.begin(), before.end(), [&](const auto& entry) {
        const std::string* text = sources.text(entry.first);
        return entry.second ? text && *text == *entry.second : !text;
    });
    if (same)
        return "";
    redoSteps.clear();
    if (inStroke && strokeStarted && !undoSteps.empty()) {
        // The stroke's step keeps each room as it was before the stroke began.
        Step& step = undoSteps.back();
        for (auto& entry : before) {
            const bool known = std::any_of(step.begin(), step.end(),
                                           [&](const auto& e) { return e.first == entry.first; });
            if (!known)
                step.push_back(std::move(entry));
        }
        return "";
    }
    undoSteps.push_back(std::move(before));
    strokeStarted = inStroke;
    return "";
}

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
                              if (index < 0 || index >= static_cast<int>(r.entities.size())) {
                                  e = r.file + ":0: no entity " + std::to_string(index);
                                  return false;
                              }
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
    if (sources.room(name))
        return "there is a room " + name + " already";
    if (!sources.room(other))
        return "no room " + other;
    if (width < 3 || height < 3)
        return "a room needs at least 3 x 3 cells";
    return edit({name, other}, [&]() -> std::string {
        std::string error;
        if (!sources.setRoom(
                name, RoomSourceEdit::newRoom(name, song, width, height, other, otherDoor), error))
            return error;
        RoomEntity door;
        door.kind = EntityKind::Door;
        door.name = otherDoor;
        door.col = col;
        door.row = row;
        door.destRoom = name;
        door.destDoor = "west";
        return changeRoom(sources, other,
                          [&](std::string& text, const RoomSource& r, std::string& e) {
                              return RoomSourceEdit::setEntity(text, r, -1, door, e);
                          });
    });
}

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
    endStroke();
    redoSteps.push_back(restore(undoSteps.back()));
    undoSteps.pop_back();
    return true;
}

bool EditorSession::redo() {
    if (redoSteps.empty())
        return false;
    endStroke();
    undoSteps.push_back(restore(redoSteps.back()));
    redoSteps.pop_back();
    return true;
}

std::string EditorSession::checkJson(bool night) const {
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

std::string EditorSession::tablesJson() {
    EditorJson j;
    j.open('{').key("sprites").open('{');
    for (const SheetSprite& s : sheetSprites()) {
        j.key(s.name).open('[');
        for (const SheetRect& r : s.frames)
            j.open('[').value(r.x).value(r.y).value(r.w).value(r.h).close(']');
        j.close(']');
    }
    j.close('}').key("palette").open('[');
    for (int i = 0; i < 4; ++i) {
        const std::array<std::uint8_t, 3> rgb = paletteRgb(i);
        char colour[8];
        std::snprintf(colour, sizeof colour, "#%02x%02x%02x", rgb[0], rgb[1], rgb[2]);
        j.value(colour);
    }
    j.close(']').key("cellSize").value(kCellSize).key("glyphSize").value(kGlyphSize);
    j.key("startRoom").value(kStartRoom).key("invisibleWall").value(kInvisibleWallTile);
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
    for (int id = 0; id < kTileIdCount; ++id) {
        if (!isKnownTileId(id))
            continue;
        // What opens a tile Tarvik cannot walk on at first.
        const char* needs = "";
        if (!isWalkable(id, false, false) && isWalkable(id, true, false))
            needs = itemName(Item::Boat).keyword;
        else if (!isWalkable(id, false, false) && isWalkable(id, false, true))
            needs = itemName(Item::Key).keyword;
        j.open('{').key("id").value(id).key("name").value(tileName(id));
        j.key("sprite").value(id == 0 || id == kInvisibleWallTile ? "" : tileSpriteName(id));
        j.key("walk").value(isWalkable(id, false, false)).key("everWalk").value(canEverWalk(id));
        j.key("needs").value(needs).close('}');
    }
    j.close(']').key("talkers").open('[');
    for (int i = 0; i < talkerTypeCount(); ++i) {
        const TalkerType& t = talkerTypeAt(i);
        if (!*t.type)
            continue;
        j.open('{').key("type").value(t.type).key("picture").value(t.picture ? t.picture : "");
        j.key("voice").value(t.voice);
        j.key("byDay").value(isTalkerPresent(t.voice, kDayHour));
        j.key("atNight").value(isTalkerPresent(t.voice, kNightHour)).close('}');
    }
    j.close(']').key("songs").open('[');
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
    if (!played->inside(col, row) || !canEverWalk(played->tiles[row][col]))
        return "Tarvik cannot stand on that cell";
    files.clear();
    for (const std::string& roomName : sources.names()) {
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
