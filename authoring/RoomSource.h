#pragma once

#include <map>
#include <string>
#include <vector>

// A room as its readable source describes it: header, tile map and entities, all in
// cells. See assets/rooms/README.md for the text format.

enum class EntityKind { Player, Talker, Door, Key, Boat, Crown };

// The word a source line starts with for the kind: "player", "door", ...
const char* entityKeyword(EntityKind kind);

// The words of a source line, split at white space.
std::vector<std::string> splitWords(const std::string& line);

struct RoomEntity {
    EntityKind kind = EntityKind::Player;
    int line = 0; // source line, for diagnostics
    int col = 0;
    int row = 0;

    // Talker
    std::string type;
    std::vector<std::string> phrases;
    std::vector<int> phraseLines;

    // Door
    std::string name;
    std::string destRoom;
    std::string destDoor;
    int widthCells = 1;
    int heightCells = 1;
    bool locked = false;

    bool covers(int c, int r) const {
        return c >= col && c < col + widthCells && r >= row && r < row + heightCells;
    }
};

struct RoomSource {
    std::string file; // as given, used in diagnostics
    std::string name;
    std::string song;
    int nameLine = 0;
    int songLine = 0;
    std::vector<std::vector<int>> tiles; // [row][col] tile ids
    std::vector<RoomEntity> entities;    // in source order
    // What the editor needs to change the text in place: the map characters as this
    // room reads them (the default legend with its "tile" lines) and each map row's line.
    std::map<char, int> legend;
    std::vector<int> mapRowLines;

    int widthCells() const { return tiles.empty() ? 0 : static_cast<int>(tiles[0].size()); }
    int heightCells() const { return static_cast<int>(tiles.size()); }
    bool inside(int c, int r) const {
        return c >= 0 && r >= 0 && c < widthCells() && r < heightCells();
    }
    // -1 outside the map, as the game reads it.
    int tileAt(int c, int r) const { return inside(c, r) ? tiles[r][c] : -1; }
};

// The map characters every room knows; a room may add or redefine some with "tile".
const std::map<char, int>& defaultLegend();

// Parses one source. On failure returns false with error = "file:line: message"; the
// first problem stops the parse, so later messages never stem from an earlier one.
// expectedName, when not empty, is the name the room must declare (its file's stem).
bool parseRoomSource(const std::string& text, const std::string& file,
                     const std::string& expectedName, RoomSource& room, std::string& error);

// Reads one entity as a source states it: its statement line ("talker guy 4 9") and, for a
// talker, the "say" lines after it. Where it may stand is the room's to check. On failure
// returns false with the reason (no file or line: the text is not a file).
bool parseEntitySource(const std::string& text, RoomEntity& entity, std::string& error);

// Phrase fit and font check of every talker; one "file:line: message" per bad phrase.
std::vector<std::string> checkRoomText(const RoomSource& room);
