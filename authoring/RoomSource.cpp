/*
 * Parses the text form of a room into a RoomSource and refuses, naming the line, a room that
 * breaks the rules. A Parser works in two steps: parseLines takes the lines in order and gathers
 * entities, raw map rows and legend changes, then finish turns the rows into tile ids and checks
 * limits, door names and positions, which need the whole room. Parsing stops at the first failure.
 * An entity can also be parsed alone, without the second step. Phrase fit is separate:
 * checkRoomText lists such problems for a room already parsed and goes on past the first.
 */
#include "RoomSource.h"

#include "PhraseFit.h"

#include "rules/Items.h"
#include "rules/RoomLimits.h"
#include "rules/Songs.h"
#include "rules/TalkerTypes.h"
#include "rules/TileTable.h"

#include <set>
#include <sstream>

namespace {

// Rooms larger than this do not fit the game's tile grid.
constexpr int maxCells = 1024;

// Where and why parsing stopped. Lines count from 1; the 0 a run starts with is overwritten by the
// fail call that ends the parse.
struct Failure {
    int line;
    std::string message;
};

// Every character the reader splits words at: a line of only these holds no word.
constexpr const char* kSpaces = " \t\r\n\f\v";

// White space may stand before the '#'. Map rows must not be put through this test, or a row that
// starts with a wall '#' would be dropped as a comment.
bool isBlankOrComment(const std::string& line) {
    const std::size_t first = line.find_first_not_of(kSpaces);
    return first == std::string::npos || line[first] == '#';
}

// Names end up in file names and XML attributes, so they stay plain.
bool isPlainName(const std::string& s) {
    if (s.empty())
        return false;
    // The spelled-out ranges do not depend on the locale, and the bytes of a non-ASCII UTF-8
    // letter fall outside them.
    for (char c : s) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

// Reads an unsigned decimal number. The six-digit limit keeps it at 999999 or less, so neither the
// sum here nor a later column plus width overflows a 32-bit int. A sign or an empty word is
// refused. On false, value may already have changed: "12a" leaves 12 in it.
bool readCount(const std::string& s, int& value) {
    if (s.empty() || s.size() > 6)
        return false;
    value = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// The text's lines, each without its line end (a "\r\n" file reads as a "\n" one).
std::vector<std::string> sourceLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    // getline yields no extra empty line after a final newline, so "a\n" is one line and the size
    // of the result is also the number of the last line.
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Serves one text only: the legend, the rows and the player and talker flags are not reset by a
// run. The file name, expected name and room are held by reference, so they must outlive the
// parser, and the two strings must not be fields of that room, which is emptied before it is
// filled.
class Parser {
  public:
    Parser(const std::string& file, const std::string& expectedName, RoomSource& room)
        : file(file), expectedName(expectedName), room(room), legend(defaultLegend()) {}

    // On failure, error gets "file:line: message" and room keeps whatever was read so far; on
    // success error is left untouched.
    bool run(const std::string& text, std::string& error) {
        room = RoomSource();
        room.file = file;
        const std::vector<std::string> lines = sourceLines(text);
        Failure failure{0, {}};
        // finish runs only once the lines have parsed. It takes the line count as the line to
        // blame when no map ever came.
        if (!parseLines(lines, failure) || !finish(static_cast<int>(lines.size()), failure)) {
            error = file + ":" + std::to_string(failure.line) + ": " + failure.message;
            return false;
        }
        return true;
    }

    // One entity as a source states it, alone: its statement line and, for a talker, the
    // "say" lines that follow.
    bool runEntity(const std::string& text, RoomEntity& entity, std::string& error) {
        room = RoomSource();
        room.file = file;
        const std::vector<std::string> lines = sourceLines(text);
        Failure failure{0, {}};
        if (!parseLines(lines, failure)) {
            error = failure.message;
            return false;
        }
        // finish is not run here, so the position is not held against a map and a talker without
        // phrases passes. What is left to refuse is text that states more or less than one entity:
        // a room, song or map, a changed legend, or a different entity count.
        if (!room.name.empty() || !room.song.empty() || !rows.empty() ||
            legend != defaultLegend() || room.entities.size() != 1) {
            error = "an entity is one statement, with a talker's 'say' lines after it";
            return false;
        }
        // The caller's entity is written only here, so a failure leaves it as it was.
        entity = room.entities[0];
        return true;
    }

  private:
    // The result is false in every case, so a caller can record the failure and leave in one
    // return statement.
    bool fail(Failure& f, int line, const std::string& message) {
        f = {line, message};
        return false;
    }

    // Handles 'map' and 'say' itself, because they need the raw lines with their spaces; other
    // statements go to parseStatement as words.
    bool parseLines(const std::vector<std::string>& lines, Failure& f) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const int lineNo = static_cast<int>(i) + 1;
            const std::string& line = lines[i];
            if (isBlankOrComment(line))
                continue;
            // A room file is XML, which carries no control character but the tab.
            for (char c : line)
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
                    return fail(f, lineNo,
                                "the line holds a control character (code " +
                                    std::to_string(static_cast<unsigned char>(c)) +
                                    "), which a room file cannot carry");
            // The split has to follow the check above, as it would swallow a form feed or a stray
            // '\r' as a space. The cast in that check keeps UTF-8 bytes, which are negative where
            // char is signed, from counting as control characters.
            const std::vector<std::string> w = splitWords(line);
            if (w.empty())
                continue;
            const std::string& keyword = w[0];
            if (keyword == "map") {
                if (w.size() != 1)
                    return fail(f, lineNo, "'map' takes nothing after it");
                if (!rows.empty())
                    return fail(f, lineNo, "second map");
                std::size_t j = i + 1;
                // Rows are taken raw, so a '#' in them starts no comment, and only a line that is
                // exactly "end" closes the map: with a space after it, it would be one more row.
                // No rows existed before this map, so rows[0] is its first row and sets the width
                // for the rest.
                for (; j < lines.size() && lines[j] != "end"; ++j) {
                    const int rowLine = static_cast<int>(j) + 1;
                    if (lines[j].empty())
                        return fail(f, rowLine, "empty map row");
                    if (!rows.empty() && lines[j].size() != rows[0].size())
                        return fail(f, rowLine,
                                    "map row is " + std::to_string(lines[j].size()) +
                                        " characters wide, the first row is " +
                                        std::to_string(rows[0].size()));
                    rows.push_back(lines[j]);
                    rowLines.push_back(rowLine);
                }
                if (j == lines.size())
                    return fail(f, lineNo, "map has no 'end' line");
                if (rows.empty())
                    return fail(f, lineNo, "map has no rows");
                // Leaves i on the 'end' line, which the loop's ++i then steps past. The talker
                // flag is not cleared, so 'say' lines after the map still go to a talker stated
                // just before it.
                i = j;
                continue;
            }
            if (keyword == "say") {
                if (!talker)
                    return fail(f, lineNo, "'say' without a talker before it");
                // The phrase is everything after "say ", spaces inside kept as written.
                const std::size_t start = line.find("say") + 3;
                // Just one separator is skipped: "say  hi " with two spaces inside gives " hi"
                // once the loop below has cut the end. For a bare "say", start equals the line's
                // size and the phrase is empty.
                std::string phrase = start < line.size() ? line.substr(start + 1) : "";
                while (!phrase.empty() && (phrase.back() == ' ' || phrase.back() == '\t'))
                    phrase.pop_back();
                if (phrase.empty())
                    return fail(f, lineNo, "'say' without text");
                room.entities[talkerIndex].phrases.push_back(phrase);
                // Grows in step with phrases, because withinLimits and checkRoomText use a
                // phrase's index to find its line.
                room.entities[talkerIndex].phraseLines.push_back(lineNo);
                continue;
            }
            // A new statement ends the run of 'say' lines; parseStatement sets the flag again if
            // it is a talker. Blank lines and comments were skipped earlier and do not end it.
            talker = false;
            if (!parseStatement(w, lineNo, f))
                return false;
        }
        return true;
    }

    // n counts the keyword too, so "key 3 4" needs n = 3. After true, w[0] to w[n - 1] may be
    // read. Of several surplus words only the first is named.
    bool needWords(const std::vector<std::string>& w, std::size_t n, const char* what, int lineNo,
                   Failure& f) {
        if (w.size() < n)
            return fail(f, lineNo, std::string("'") + w[0] + "': missing " + what);
        if (w.size() > n)
            return fail(f, lineNo, std::string("'") + w[0] + "': unexpected '" + w[n] + "'");
        return true;
    }

    // Reads w[at] and w[at + 1] without checking the size, so the word count must be settled
    // first, by needWords or by parseDoor's own tests.
    bool readPosition(const std::vector<std::string>& w, std::size_t at, RoomEntity& e, int lineNo,
                      Failure& f) {
        if (!readCount(w[at], e.col))
            return fail(f, lineNo, "bad number '" + w[at] + "' for the column");
        if (!readCount(w[at + 1], e.row))
            return fail(f, lineNo, "bad number '" + w[at + 1] + "' for the row");
        return true;
    }

    // A name of the world (`what`: "room name", "door name", ...) as the game takes it.
    bool plainName(const std::string& word, const char* what, int lineNo, Failure& f) {
        if (!isPlainName(word))
            return fail(f, lineNo,
                        std::string(what) + " '" + word +
                            "' may only use letters, digits, _ and -");
        if (word.size() > kMaxRoomNameLength)
            return fail(f, lineNo,
                        std::string(what) + " '" + word + "' is longer than " +
                            std::to_string(kMaxRoomNameLength) + " characters");
        return true;
    }

    bool parseStatement(const std::vector<std::string>& w, int lineNo, Failure& f) {
        const std::string& keyword = w[0];
        if (keyword == "room") {
            if (!needWords(w, 2, "room name", lineNo, f))
                return false;
            // An empty name stands for "no 'room' line yet", which works because a split word is
            // never empty. The song below is tested the same way.
            if (!room.name.empty())
                return fail(f, lineNo, "second 'room' line");
            if (!plainName(w[1], "room name", lineNo, f))
                return false;
            if (!expectedName.empty() && w[1] != expectedName)
                return fail(f, lineNo,
                            "room is named '" + w[1] + "' but its file says '" + expectedName +
                                "'");
            room.name = w[1];
            room.nameLine = lineNo;
            return true;
        }
        if (keyword == "song") {
            if (!needWords(w, 2, "song name", lineNo, f))
                return false;
            if (!room.song.empty())
                return fail(f, lineNo, "second 'song' line");
            if (!isKnownSong(w[1]))
                return fail(f, lineNo, "unknown song '" + w[1] + "'");
            room.song = w[1];
            room.songLine = lineNo;
            return true;
        }
        if (keyword == "tile") {
            if (!needWords(w, 3, "character or tile id", lineNo, f))
                return false;
            // The size is in bytes and the legend is keyed by a single char, so a non-ASCII UTF-8
            // character is refused.
            if (w[1].size() != 1)
                return fail(f, lineNo, "'tile' takes one map character, not '" + w[1] + "'");
            int id = 0;
            if (!readCount(w[2], id))
                return fail(f, lineNo, "bad number '" + w[2] + "' for the tile id");
            if (!isKnownTileId(id))
                return fail(f, lineNo, "unknown tile id " + w[2]);
            // Adds a character or replaces a default one. The rows are looked up only in finish,
            // so this line also works after the map, and the last one for a character wins.
            legend[w[1][0]] = id;
            return true;
        }
        RoomEntity e;
        e.line = lineNo;
        if (keyword == "player") {
            if (!needWords(w, 3, "column or row", lineNo, f) || !readPosition(w, 1, e, lineNo, f))
                return false;
            if (havePlayer)
                return fail(f, lineNo, "second player start");
            havePlayer = true;
            e.kind = EntityKind::Player;
        } else if (keyword == "key" || keyword == "boat" || keyword == "crown") {
            if (!needWords(w, 3, "column or row", lineNo, f) || !readPosition(w, 1, e, lineNo, f))
                return false;
            e.kind = keyword == "key"    ? EntityKind::Key
                     : keyword == "boat" ? EntityKind::Boat
                                         : EntityKind::Crown;
        } else if (keyword == "talker") {
            if (!needWords(w, 4, "type, column or row", lineNo, f) ||
                !readPosition(w, 2, e, lineNo, f))
                return false;
            // No byte 0 gets here (see the control characters above), so the C string is
            // the whole word.
            if (!isKnownTalkerType(w[1].c_str()))
                return fail(f, lineNo, "unknown talker type '" + w[1] + "'");
            e.kind = EntityKind::Talker;
            e.type = w[1];
            talker = true;
            // The index the entity will get from the push_back below. An index stays good when the
            // vector grows, where a pointer to the entity could dangle.
            talkerIndex = room.entities.size();
        } else if (keyword == "door") {
            if (!parseDoor(w, e, lineNo, f))
                return false;
        } else {
            return fail(f, lineNo, "unknown keyword '" + keyword + "'");
        }
        room.entities.push_back(e);
        return true;
    }

    // door NAME COL ROW WxH -> ROOM DOOR [locked]
    bool parseDoor(const std::vector<std::string>& w, RoomEntity& e, int lineNo, Failure& f) {
        // parts[i] names word i + 1, so the first missing word is parts[w.size() - 1]: "door a 3
        // 4" has four words, and parts[3] is "size".
        static const char* const parts[] = {
            "door name", "column", "row", "size", "'->'", "destination room", "destination door"};
        // Tested before the length so that a forgotten size is reported near its cause: "door a 3
        // 4 -> r d" has 'r' at w[5] and fails here, not as lacking a destination door.
        if (w.size() > 5 && w[5] != "->")
            return fail(f, lineNo,
                        "'door': expected '->' before the destination, not '" + w[5] + "'");
        if (w.size() < 8)
            return fail(f, lineNo, std::string("'door': missing ") + parts[w.size() - 1]);
        if (w.size() > 9 || (w.size() == 9 && w[8] != "locked"))
            return fail(f, lineNo, "'door': unexpected '" + w[8] + "'");
        e.kind = EntityKind::Door;
        e.locked = w.size() == 9;
        if (!plainName(w[1], "door name", lineNo, f))
            return false;
        e.name = w[1];
        if (!readPosition(w, 2, e, lineNo, f))
            return false;
        // "1x2" splits at the first 'x' into 1 and 2, while "1x2x3" leaves "2x3", which readCount
        // refuses. A zero size would put the last cell before the first in checkPlace.
        const std::size_t x = w[4].find('x');
        if (x == std::string::npos || !readCount(w[4].substr(0, x), e.widthCells) ||
            !readCount(w[4].substr(x + 1), e.heightCells) || e.widthCells == 0 ||
            e.heightCells == 0)
            return fail(f, lineNo, "bad door size '" + w[4] + "', expected cells like 1x2");
        if (!plainName(w[6], "destination room", lineNo, f) ||
            !plainName(w[7], "destination door", lineNo, f))
            return false;
        e.destRoom = w[6];
        e.destDoor = w[7];
        return true;
    }

    // The order matters: the name comes before the song, whose absence is reported at the name's
    // line; rows must exist before rows[0] is read; and the tiles must be filled before the limits
    // and places are checked against them.
    bool finish(int lastLine, Failure& f) {
        if (room.name.empty())
            return fail(f, 1, "missing 'room' line");
        if (room.song.empty())
            return fail(f, room.nameLine, "missing 'song' line");
        if (rows.empty())
            return fail(f, lastLine, "missing map");
        // The limit holds for each side: 1024 columns pass and 1025 fail. parseLines made the rows
        // equally wide, so the first one speaks for all.
        if (rows.size() > maxCells || rows[0].size() > maxCells)
            return fail(f, rowLines[0],
                        "map is larger than " + std::to_string(maxCells) + " cells");
        for (std::size_t r = 0; r < rows.size(); ++r) {
            std::vector<int> ids;
            for (std::size_t c = 0; c < rows[r].size(); ++c) {
                const auto found = legend.find(rows[r][c]);
                // The column in the message counts from 0, as entity columns do.
                if (found == legend.end())
                    return fail(f, rowLines[r],
                                std::string("unknown map character '") + rows[r][c] +
                                    "' in column " + std::to_string(c));
                ids.push_back(found->second);
            }
            room.tiles.push_back(ids);
        }
        if (!withinLimits(f))
            return false;
        std::set<std::string> doorNames;
        for (const RoomEntity& e : room.entities) {
            if (!checkPlace(e, f))
                return false;
            if (e.kind == EntityKind::Talker && e.phrases.empty())
                return fail(f, e.line, "talker has no phrases (its text box could never close)");
            // insert reports false for a name already in the set, so the later of the two doors is
            // the one blamed.
            if (e.kind == EntityKind::Door && !doorNames.insert(e.name).second)
                return fail(f, e.line, "second door named '" + e.name + "'");
        }
        room.legend = legend;
        // Entry r is the source line of room.tiles[r].
        room.mapRowLines = rowLines;
        return true;
    }

    // What the game's loader refuses, refused here too, so that a room the tool accepts is a
    // room the game loads.
    bool withinLimits(Failure& f) {
        // With more entities than allowed, the one at index kMaxRoomEntities is the first too
        // many, and its line is reported. The phrase limit below finds its line in the same way.
        if (room.entities.size() > kMaxRoomEntities)
            return fail(f, room.entities[kMaxRoomEntities].line,
                        "a room holds at most " + std::to_string(kMaxRoomEntities) +
                            " things (doors, talkers, items and the start)");
        std::size_t tiles = 0;
        // Id 0 is plain floor and does not count: with the default legend a row "#..#" adds 2.
        for (const std::vector<int>& row : room.tiles)
            for (int id : row)
                tiles += id != 0;
        if (tiles > kMaxRoomTiles)
            return fail(f, rowLines[0],
                        "the map has " + std::to_string(tiles) +
                            " tiles other than floor, at most " + std::to_string(kMaxRoomTiles));
        for (const RoomEntity& e : room.entities)
            if (e.phrases.size() > kMaxTalkerPhrases)
                return fail(f, e.phraseLines[kMaxTalkerPhrases],
                            "a talker says at most " + std::to_string(kMaxTalkerPhrases) +
                                " phrases");
        return true;
    }

    bool checkPlace(const RoomEntity& e, Failure& f) {
        const std::string what = entityKeyword(e.kind);
        const std::string at = " at " + std::to_string(e.col) + " " + std::to_string(e.row);
        // Only parseDoor sets a size; other kinds keep the defaults of RoomEntity. A 1x2 door at 3
        // 4 covers column 3, rows 4 to 5.
        const int lastCol = e.col + e.widthCells - 1;
        const int lastRow = e.row + e.heightCells - 1;
        if (!room.inside(e.col, e.row) || !room.inside(lastCol, lastRow))
            return fail(f, e.line,
                        what + at + " is outside the " + std::to_string(room.widthCells()) + " x " +
                            std::to_string(room.heightCells()) + " map");
        // Talkers may stand in walls (gravestones speak); everything else must be
        // somewhere the player can get to.
        if (e.kind == EntityKind::Talker)
            return true;
        // Both ends are inclusive, and the corner test above keeps the indices within the tiles.
        for (int r = e.row; r <= lastRow; ++r) {
            for (int c = e.col; c <= lastCol; ++c) {
                if (!canEverWalk(room.tiles[r][c]))
                    return fail(f, e.line,
                                what + at + " covers the solid tile " +
                                    std::to_string(room.tiles[r][c]) + " at " + std::to_string(c) +
                                    " " + std::to_string(r));
            }
        }
        return true;
    }

    const std::string& file;
    const std::string& expectedName;
    RoomSource& room;
    std::map<char, int> legend;
    std::vector<std::string> rows;
    std::vector<int> rowLines;
    bool havePlayer = false;
    bool talker = false; // the last statement was a talker, so "say" lines belong to it
    std::size_t talkerIndex = 0;
};

} // namespace

// Built at the first call and shared from then on. Each Parser copies it, so a 'tile' line changes
// the legend of its own room only, and runEntity can compare against it to notice such a change.
const std::map<char, int>& defaultLegend() {
    static const std::map<char, int> legend = {
        // floors
        {'.', 0},
        {',', 31},
        {'*', kHatchTile},
        {'=', 38},
        // special ground
        {'~', kWaterTile},
        {'G', kGateTile},
        {'X', kInvisibleWallTile},
        // walls and nature
        {'#', 1},
        {'T', 2},
        {'P', 3},
        {'b', 4},
        {'o', 5},
        {'h', 6},
        {'C', 7},
        {'c', 8},
        {'r', 9},
        // stones
        {'A', 13},
        {'I', 15},
        // town
        {'H', 16},
        {'/', 17},
        {'^', 18},
        {'\\', 19},
        {'w', 20},
        {'D', 21},
        {'f', 22},
        {'O', 23},
        {'s', 24},
        {'B', 25},
        // cave
        {'%', 26},
        {'i', 28},
        {'&', 29},
        {'x', 30},
        // graveyard
        {'+', 33},
        {'t', 34},
        {'Y', 35},
        {'|', 36},
        // machines and the void
        {'p', 39},
        {'S', 40},
        {':', 41},
        {'@', 42},
        {'$', 43},
    };
    return legend;
}

bool parseRoomSource(const std::string& text, const std::string& file,
                     const std::string& expectedName, RoomSource& room, std::string& error) {
    Parser parser(file, expectedName, room);
    return parser.run(text, error);
}

// Gives at most one message per phrase: the wrap is looked at only when the phrase has no
// character or line count problem. An empty result means that no phrase has either.
std::vector<std::string> checkRoomText(const RoomSource& room) {
    std::vector<std::string> problems;
    for (const RoomEntity& e : room.entities) {
        for (std::size_t i = 0; i < e.phrases.size(); ++i) {
            std::string why = PhraseFit::problem(e.phrases[i]);
            if (why.empty())
                why = PhraseFit::wrapFault(e.phrases[i]);
            if (!why.empty())
                problems.push_back(room.file + ":" + std::to_string(e.phraseLines[i]) + ": " + why);
        }
    }
    return problems;
}

// Item words come from the item table, while parseStatement compares with its own literals, so the
// two must agree for messages to use the words a source is written in.
const char* entityKeyword(EntityKind kind) {
    switch (kind) {
    case EntityKind::Player:
        return "player";
    case EntityKind::Talker:
        return "talker";
    case EntityKind::Door:
        return "door";
    case EntityKind::Key:
        return itemName(Item::Key).keyword;
    case EntityKind::Boat:
        return itemName(Item::Boat).keyword;
    case EntityKind::Crown:
        return itemName(Item::Crown).keyword;
    }
    // Reached only by a value that none of the cases covers.
    return "entity";
}

// The stream skips runs of white space, so no word is empty and a blank line gives an empty list.
std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word)
        words.push_back(word);
    return words;
}

bool parseEntitySource(const std::string& text, RoomEntity& entity, std::string& error) {
    RoomSource scratch;
    // The two empty strings are temporaries that the parser keeps references to. They live until
    // the end of this full expression, so creating and running the parser must stay in one
    // expression. The scratch room is dropped once the entity has been copied out.
    return Parser("", "", scratch).runEntity(text, entity, error);
}
