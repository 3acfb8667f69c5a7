/*
 * Edits a room's source text as a list of lines, found through the one-based line numbers that the
 * parsed RoomSource keeps for its map rows, headers and entities. An edit splits the text, changes
 * the lines, joins them and parses the result, and the caller's text is replaced once that parse
 * succeeds. The room passed in must therefore come from exactly this text. It is not updated by
 * the edit, so the next one needs a fresh parse. The source of a new room is instead built from
 * nothing and returned without being parsed.
 */
#include "RoomSourceEdit.h"

#include "rules/TileTable.h"

#include <algorithm>
#include <map>

namespace {

// The text split at every '\n'; the last piece is whatever follows the last line end
// (empty when the text ends with one), so joining gives back the same bytes.
std::vector<std::string> splitLines(const std::string& text) {
    // Even an empty text gives one (empty) piece, so callers may use back() unchecked. "a\nb\n"
    // gives "a", "b" and "". Source line n is at index n - 1, and a '\r' stays at the end of its
    // piece.
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// Writes '\n' between pieces and none after the last, so a text ends with a line end exactly when
// its last piece is empty.
std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += '\n';
        text += lines[i];
    }
    return text;
}

// New lines follow the file's own line ends.
bool usesCrLf(const std::vector<std::string>& lines) {
    return !lines.empty() && !lines[0].empty() && lines[0].back() == '\r';
}

// Puts new content on a line, keeping a '\r' the line ended with.
void replaceContent(std::string& line, const std::string& content) {
    const bool cr = !line.empty() && line.back() == '\r';
    line = content + (cr ? "\r" : "");
}

// Whether the text parses as the room it claims to be; the room is replaced by it.
bool reparse(const std::string& text, const RoomSource& before, RoomSource& after,
             std::string& error) {
    return parseRoomSource(text, before.file, before.name, after, error);
}

// The last step of the edits that keep the room's name: the changed text must still parse under
// that name. The parse result is dropped; on failure text is untouched and error holds the
// parser's message.
bool commit(std::string& text, const std::string& changed, const RoomSource& room,
            std::string& error) {
    RoomSource check;
    if (!reparse(changed, room, check, error))
        return false;
    text = changed;
    return true;
}

// A map character for the tile id: one the room already reads as it (the first in
// character order), else a new one, which `added` then names for a "tile" line.
// The default legend's character for a tile id it has.
char legendCharacter(int tileId) {
    // Several characters may stand for one id; the lowest in character order wins. The result is 0
    // when there is none, which newRoomOnSide does not test, so the default legend has to keep a
    // character for tile 0 and for the invisible wall.
    for (const auto& [c, id] : defaultLegend())
        if (id == tileId)
            return c;
    return 0;
}

// Looks in the room's legend first, then in `added`, and last takes a free spare character. When
// it fills `added`, the caller must write the matching "tile" line, or the character would have no
// meaning in the changed text. Returns 0 when the spares are used up.
char characterFor(const RoomSource& room, int tileId, std::map<char, int>& added) {
    for (const auto& [c, id] : room.legend)
        if (id == tileId)
            return c;
    for (const auto& [c, id] : added)
        if (id == tileId)
            return c;
    // The order is the order of preference. A spare that the room's legend already uses for
    // another tile is passed over, so existing map cells keep their meaning.
    static const std::string spare = "abdegjklmnquvyzEFJKLMNQRUVWZ0123456789!?;'\"-_()[]{}<>`";
    for (char c : spare) {
        if (!room.legend.count(c) && !added.count(c)) {
            added[c] = tileId;
            return c;
        }
    }
    return 0;
}

} // namespace

namespace RoomSourceEdit {

// setEntity and restate compare this text word by word with the line in the source, so its words
// and their order must match what the parser reads. A locked door reads "door west 0 3 1x1 -> hall
// east locked"; the kinds without a case of their own have just the keyword and the cell.
std::string statement(const RoomEntity& e) {
    std::string s = entityKeyword(e.kind);
    const std::string at = std::to_string(e.col) + " " + std::to_string(e.row);
    switch (e.kind) {
    case EntityKind::Talker:
        return s + " " + e.type + " " + at;
    case EntityKind::Door:
        return s + " " + e.name + " " + at + " " + std::to_string(e.widthCells) + "x" +
               std::to_string(e.heightCells) + " -> " + e.destRoom + " " + e.destDoor +
               (e.locked ? " locked" : "");
    default:
        return s + " " + at;
    }
}

bool paint(std::string& text, const RoomSource& room, int col0, int row0, int col1, int row1,
           int tileId, std::string& error) {
    std::vector<std::string> lines = splitLines(text);
    std::map<char, int> added;
    // Chosen before any line changes, so running out of characters ends the edit early. One call
    // adds at most one entry to `added`.
    const char c = characterFor(room, tileId, added);
    if (c == 0) {
        error = room.file + ":" + std::to_string(room.nameLine) +
                ": no map character is left for tile " + std::to_string(tileId);
        return false;
    }
    // The corners may come in either order and are clamped to the map: in a room 12 cells wide,
    // columns 14 to 9 paint 9, 10 and 11. A rectangle wholly outside gives an empty range and
    // changes no cell.
    for (int r = std::max(0, std::min(row0, row1));
         r <= std::min(room.heightCells() - 1, std::max(row0, row1)); ++r) {
        // A cell's column is its index in the line, so overwriting characters keeps the row's
        // length and its '\r'.
        std::string& line = lines[static_cast<std::size_t>(room.mapRowLines[r] - 1)];
        for (int col = std::max(0, std::min(col0, col1));
             col <= std::min(room.widthCells() - 1, std::max(col0, col1)); ++col)
            line[static_cast<std::size_t>(col)] = c;
    }
    // A new map character is declared beside the song, where a room's legend begins.
    for (const auto& [ch, id] : added) {
        // Inserted after the rows are painted, because a new line above the map would put
        // mapRowLines out of step with `lines`. The one-based songLine, used as an index, is the
        // place just after the song line.
        const std::string tile =
            std::string("tile ") + ch + " " + std::to_string(id) + (usesCrLf(lines) ? "\r" : "");
        lines.insert(lines.begin() + room.songLine, tile);
    }
    return commit(text, joinLines(lines), room, error);
}

bool setEntity(std::string& text, const RoomSource& room, int index, const RoomEntity& entity,
               std::string& error) {
    std::vector<std::string> lines = splitLines(text);
    const std::string cr = usesCrLf(lines) ? "\r" : "";
    // For other kinds the list is empty, so turning a talker into something else drops its "say"
    // lines below. The conditional yields a temporary, which the reference keeps alive to the end
    // of the function.
    const std::vector<std::string>& phrases =
        entity.kind == EntityKind::Talker ? entity.phrases : std::vector<std::string>();
    if (index < 0) {
        // At the end, after a blank line; the file's last line end is kept.
        if (!lines.back().empty()) {
            // A last line without a line end gets one here. From then on the last piece is empty,
            // and the new block can go in front of it.
            lines.back() += cr;
            lines.push_back("");
        }
        std::vector<std::string> block;
        // The piece before the empty last one is the text's final line. If it is blank already, no
        // second blank line is added.
        if (lines.size() < 2 || !splitWords(lines[lines.size() - 2]).empty())
            block.push_back(cr);
        block.push_back(statement(entity) + cr);
        for (const std::string& p : phrases)
            block.push_back("say " + p + cr);
        lines.insert(lines.end() - 1, block.begin(), block.end());
        return commit(text, joinLines(lines), room, error);
    }
    if (index >= static_cast<int>(room.entities.size())) {
        error = room.file + ":0: no entity " + std::to_string(index);
        return false;
    }
    const RoomEntity& old = room.entities[static_cast<std::size_t>(index)];
    // The statement keeps its spacing unless a word of it changed.
    std::string& line = lines[static_cast<std::size_t>(old.line - 1)];
    const std::string wanted = statement(entity);
    // Comparing words rather than characters leaves a line with unusual spacing as it is when the
    // entity's values are the same. Otherwise the indentation is kept and the rest is written
    // afresh.
    if (splitWords(line) != splitWords(wanted)) {
        const std::size_t indent = line.find_first_not_of(" \t");
        replaceContent(line, line.substr(0, indent) + wanted);
    }
    // Phrases one for one; new ones after the last, dropped ones removed with their lines.
    const std::vector<int>& sayLines = old.phraseLines;
    // Phrases up to `common` are rewritten in place. Beyond it there are either phrases to add or
    // "say" lines to drop, not both, so the insertion and the erasing below cannot disturb each
    // other's line numbers.
    const std::size_t common = std::min(sayLines.size(), phrases.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (old.phrases[i] == phrases[i])
            continue;
        std::string& say = lines[static_cast<std::size_t>(sayLines[i] - 1)];
        // What stands before "say" is kept as the indentation.
        const std::size_t start = say.find("say");
        replaceContent(say, say.substr(0, start) + "say " + phrases[i]);
    }
    std::vector<std::string> extra;
    for (std::size_t i = common; i < phrases.size(); ++i)
        extra.push_back("say " + phrases[i] + cr);
    const std::size_t after =
        static_cast<std::size_t>(sayLines.empty() ? old.line : sayLines.back());
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(after), extra.begin(), extra.end());
    // From the last line up, so that each erase leaves the smaller numbers valid.
    for (std::size_t i = sayLines.size(); i-- > common;)
        lines.erase(lines.begin() + sayLines[i] - 1);
    return commit(text, joinLines(lines), room, error);
}

bool removeEntity(std::string& text, const RoomSource& room, int index, std::string& error) {
    if (index < 0 || index >= static_cast<int>(room.entities.size())) {
        error = room.file + ":0: no entity " + std::to_string(index);
        return false;
    }
    const RoomEntity& old = room.entities[static_cast<std::size_t>(index)];
    std::vector<std::string> lines = splitLines(text);
    // The lines are removed one by one, highest first, because erasing a line shifts those after
    // it. Comments or blank lines between the "say" lines are not in the list and stay.
    std::vector<int> gone = old.phraseLines;
    gone.push_back(old.line);
    std::sort(gone.begin(), gone.end());
    for (std::size_t i = gone.size(); i-- > 0;)
        lines.erase(lines.begin() + gone[i] - 1);
    return commit(text, joinLines(lines), room, error);
}

std::string newRoom(const std::string& name, const std::string& song, int width, int height,
                    const std::string& destRoom, const std::string& destDoor) {
    return newRoomOnSide(name, song, width, height, "west", destRoom, destDoor);
}

void sideDoorCell(const std::string& side, int width, int height, int& col, int& row) {
    // Halves round down: a west door in a room 8 by 7 is at column 0, row 3, and a north one at
    // column 4, row 0. An unknown word gives the middle of the room, so newRoomOnSide checks the
    // word first.
    col = side == "east" ? width - 1 : side == "west" ? 0 : width / 2;
    row = side == "north" ? 0 : side == "south" ? height - 1 : height / 2;
}

std::string newRoomOnSide(const std::string& name, const std::string& song, int width, int height,
                          const std::string& side, const std::string& destRoom,
                          const std::string& destDoor) {
    if (side != "west" && side != "east" && side != "north" && side != "south")
        return "";
    // Width and height are not checked here. Each must be at least 3 for the start cell to lie on
    // floor: a 3 by 3 room with a west door has the door at 0,1 and the start at 1,1, its one
    // inner cell.
    int doorCol = 0;
    int doorRow = 0;
    sideDoorCell(side, width, height, doorCol, doorRow);
    // The player's start, one cell inwards.
    const int startCol = doorCol + (side == "west" ? 1 : side == "east" ? -1 : 0);
    const int startRow = doorRow + (side == "north" ? 1 : side == "south" ? -1 : 0);
    const char floor = legendCharacter(0);
    const char wall = legendCharacter(kInvisibleWallTile);
    std::string text = "# A new room.\nroom " + name + "\nsong " + song + "\n\nmap\n";
    for (int r = 0; r < height; ++r) {
        std::string row(static_cast<std::size_t>(width), floor);
        for (int c = 0; c < width; ++c)
            if (r == 0 || c == 0 || r == height - 1 || c == width - 1)
                row[static_cast<std::size_t>(c)] = wall;
        // Done after the border is drawn, since the door's cell is on the border and would
        // otherwise be wall.
        if (r == doorRow)
            row[static_cast<std::size_t>(doorCol)] = floor;
        text += row + "\n";
    }
    text += "end\n\nplayer " + std::to_string(startCol) + " " + std::to_string(startRow) + "\n";
    text += "door " + side + " " + std::to_string(doorCol) + " " + std::to_string(doorRow) +
            " 1x1 -> " + destRoom + " " + destDoor + "\n";
    return text;
}

// A statement line restated for the entity, its indentation and line end kept.
void restate(std::vector<std::string>& lines, const RoomEntity& entity) {
    // Takes the line number from `entity`, so callers pass a changed copy of a parsed entity. It
    // replaces one line by one line, so the other line numbers stay valid and it can be called for
    // many entities in a row.
    std::string& line = lines[static_cast<std::size_t>(entity.line - 1)];
    const std::string wanted = statement(entity);
    if (splitWords(line) == splitWords(wanted))
        return;
    const std::size_t indent = line.find_first_not_of(" \t");
    replaceContent(line, line.substr(0, indent) + wanted);
}

// The first word of a header line ("room", "song") followed by a new value.
void restateHeader(std::vector<std::string>& lines, int line, const std::string& keyword,
                   const std::string& value) {
    // The line must contain the keyword, as the parsed header line does. The text before it is
    // kept, and everything after it gives way to the value.
    std::string& text = lines[static_cast<std::size_t>(line - 1)];
    const std::size_t start = text.find(keyword);
    replaceContent(text, text.substr(0, start) + keyword + " " + value);
}

// The lines of entity `index`: its statement and its "say" lines, in order.
std::vector<int> entityLines(const RoomEntity& entity) {
    // The result is sorted, so front() and back() are the first and last lines of the entity's
    // block; reorder relies on this.
    std::vector<int> lines = entity.phraseLines;
    lines.push_back(entity.line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

bool resize(std::string& text, const RoomSource& room, int left, int top, int right, int bottom,
            int tileId, bool dropOutside, std::vector<std::string>& outside, std::string& error) {
    outside.clear();
    // The counts may be negative: 10 columns with left -2 and right 3 give 11.
    const int width = room.widthCells() + left + right;
    const int height = room.heightCells() + top + bottom;
    if (width < 1 || height < 1) {
        error = room.file + ":" + std::to_string(room.nameLine) + ": a room needs a cell at least";
        return false;
    }
    std::vector<std::string> lines = splitLines(text);
    std::map<char, int> added;
    const char fill = characterFor(room, tileId, added);
    if (fill == 0) {
        error = room.file + ":" + std::to_string(room.nameLine) +
                ": no map character is left for tile " + std::to_string(tileId);
        return false;
    }
    // The entities first: their lines keep their places until the map changes.
    std::vector<int> gone;
    for (const RoomEntity& e : room.entities) {
        // Tested against the new size with the entity's whole extent: when 10 columns lose one on
        // the right, a door 2 cells wide at column 8 ends at 10, past 9, and counts as outside.
        // The list receives the statement with its old position, which the author can find in the
        // text.
        RoomEntity moved = e;
        moved.col += left;
        moved.row += top;
        if (moved.col < 0 || moved.row < 0 || moved.col + moved.widthCells > width ||
            moved.row + moved.heightCells > height) {
            outside.push_back(statement(e));
            for (int line : entityLines(e))
                gone.push_back(line);
            continue;
        }
        restate(lines, moved);
    }
    // Checked after the loop so that the message names every such entity. The lines restated so
    // far are in the local copy, so refusing leaves the text as it was.
    if (!outside.empty() && !dropOutside) {
        error = room.file + ":" + std::to_string(room.nameLine) +
                ": these would fall outside the room: ";
        for (std::size_t i = 0; i < outside.size(); ++i)
            error += (i ? "; " : "") + outside[i];
        return false;
    }
    const std::string cr = usesCrLf(lines) ? "\r" : "";
    // Each row: columns taken off or added at both ends.
    for (int r = 0; r < room.heightCells(); ++r) {
        std::string& line = lines[static_cast<std::size_t>(room.mapRowLines[r] - 1)];
        const bool hasCr = !line.empty() && line.back() == '\r';
        // Cuts the row to its cells, which takes off a '\r'; it is put back once both ends are
        // done. For 10 cells with left -2 and right 3, erasing leaves 8 and appending gives 11.
        std::string cells = line.substr(0, static_cast<std::size_t>(room.widthCells()));
        if (left < 0)
            cells.erase(0, static_cast<std::size_t>(std::min(-left, room.widthCells())));
        else
            cells.insert(0, static_cast<std::size_t>(left), fill);
        if (right < 0)
            cells.resize(cells.size() - std::min(cells.size(), static_cast<std::size_t>(-right)));
        else
            cells.append(static_cast<std::size_t>(right), fill);
        line = cells + (hasCr ? "\r" : "");
    }
    // Then whole rows, from the bottom up so that the line numbers above stay right; the
    // entities that fell outside go last of all, from the end of the text.
    const std::string newRow = std::string(static_cast<std::size_t>(width), fill) + cr;
    const int firstRow = room.mapRowLines.front() - 1;
    const int lastRow = room.mapRowLines.back() - 1;
    std::sort(gone.begin(), gone.end());
    std::vector<std::string> kept;
    // The top may take just the rows the bottom leaves, so no row is counted twice: 5 rows with
    // top -2 and bottom -1 lose two and one and keep two.
    int removeBottom = std::min(std::max(0, -bottom), room.heightCells());
    int removeTop = std::min(std::max(0, -top), room.heightCells() - removeBottom);
    // Copies the surviving lines into `kept` while `i` still counts the old lines, so entity lines
    // and map rows can be tested by their original numbers. The loops that add rows do nothing for
    // a negative count.
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        if (std::binary_search(gone.begin(), gone.end(), i + 1))
            continue;
        if (i == firstRow)
            for (int k = 0; k < top; ++k)
                kept.push_back(newRow);
        // Rows are counted by line from each end of the map, which takes them to be consecutive
        // lines.
        const bool rowGone = (i >= firstRow && i < firstRow + removeTop) ||
                             (i <= lastRow && i > lastRow - removeBottom);
        if (!rowGone)
            kept.push_back(lines[static_cast<std::size_t>(i)]);
        if (i == lastRow)
            for (int k = 0; k < bottom; ++k)
                kept.push_back(newRow);
    }
    for (const auto& [ch, id] : added) {
        // A new map character is declared beside the song, as paint declares one.
        const std::string tile = std::string("tile ") + ch + " " + std::to_string(id) + cr;
        // Starts just after the song line; each removed entity line at or above the song moves
        // that place up by one.
        int at = room.songLine;
        for (int g : gone)
            at -= g <= room.songLine;
        if (room.songLine > firstRow)
            at += top - removeTop - removeBottom;
        kept.insert(kept.begin() + at, tile);
    }
    return commit(text, joinLines(kept), room, error);
}

bool rename(std::string& text, const RoomSource& room, const std::string& name,
            std::string& error) {
    std::vector<std::string> lines = splitLines(text);
    restateHeader(lines, room.nameLine, "room", name);
    // Without this, doors that lead back into the room would still name the old one. Doors to
    // other rooms are not touched.
    for (const RoomEntity& e : room.entities) {
        if (e.kind != EntityKind::Door || e.destRoom != room.name)
            continue;
        RoomEntity door = e;
        door.destRoom = name;
        restate(lines, door);
    }
    const std::string changed = joinLines(lines);
    // commit would expect the old name and refuse the change, so the text is parsed here with the
    // new name as the expected one.
    RoomSource check;
    if (!parseRoomSource(changed, room.file, name, check, error))
        return false;
    text = changed;
    return true;
}

bool retarget(std::string& text, const RoomSource& room, const std::string& fromRoom,
              const std::string& fromDoor, const std::string& toRoom, const std::string& toDoor,
              std::string& error) {
    std::vector<std::string> lines = splitLines(text);
    for (const RoomEntity& e : room.entities) {
        // Both filters must match, and an empty one matches any value. With both empty, every door
        // of the room is changed.
        if (e.kind != EntityKind::Door || (!fromRoom.empty() && e.destRoom != fromRoom) ||
            (!fromDoor.empty() && e.destDoor != fromDoor))
            continue;
        RoomEntity door = e;
        door.destRoom = toRoom;
        if (!toDoor.empty())
            door.destDoor = toDoor;
        restate(lines, door);
    }
    return commit(text, joinLines(lines), room, error);
}

bool removeDoorsTo(std::string& text, const RoomSource& room, const std::string& toRoom,
                   std::string& error) {
    std::vector<std::string> lines = splitLines(text);
    // Entities are in source order, so going backwards erases the later lines first and keeps the
    // earlier numbers valid. A door has no "say" lines, so its statement is all there is to
    // remove.
    for (std::size_t i = room.entities.size(); i-- > 0;) {
        const RoomEntity& e = room.entities[i];
        if (e.kind == EntityKind::Door && e.destRoom == toRoom)
            lines.erase(lines.begin() + e.line - 1);
    }
    return commit(text, joinLines(lines), room, error);
}

bool setSong(std::string& text, const RoomSource& room, const std::string& song,
             std::string& error) {
    std::vector<std::string> lines = splitLines(text);
    // The header is rewritten even if the song is the same, which leaves a single space after the
    // keyword.
    restateHeader(lines, room.songLine, "song", song);
    return commit(text, joinLines(lines), room, error);
}

bool reorder(std::string& text, const RoomSource& room, int index, int delta, std::string& error) {
    const int count = static_cast<int>(room.entities.size());
    const int other = index + delta;
    if (index < 0 || index >= count || (delta != -1 && delta != 1) || other < 0 || other >= count) {
        error = room.file + ":0: no entity " + std::to_string(other) + " to swap with";
        return false;
    }
    // The two blocks of lines (a statement to its last "say", comments inside included)
    // change places; what lies between them stays between them.
    const std::vector<int> a =
        entityLines(room.entities[static_cast<std::size_t>(std::min(index, other))]);
    const std::vector<int> b =
        entityLines(room.entities[static_cast<std::size_t>(std::max(index, other))]);
    const std::vector<std::string> lines = splitLines(text);
    // Maps a one-based line to its iterator. The line after the last one maps to end(), so a block
    // that closes the text needs no special case.
    const auto at = [&](int line) { return lines.begin() + line - 1; };
    std::vector<std::string> swapped(lines.begin(), at(a.front()));
    swapped.insert(swapped.end(), at(b.front()), at(b.back() + 1));
    swapped.insert(swapped.end(), at(a.back() + 1), at(b.front()));
    swapped.insert(swapped.end(), at(a.front()), at(a.back() + 1));
    swapped.insert(swapped.end(), at(b.back() + 1), lines.end());
    return commit(text, joinLines(swapped), room, error);
}

} // namespace RoomSourceEdit
