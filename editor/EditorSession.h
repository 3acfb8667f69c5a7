#pragma once

#include "authoring/WorldSources.h"

#include <optional>
#include <string>
#include <vector>

// The room editor's document and its commands: every room's source text, the edits an
// author makes to them with their undo history, the whole-world check, and the room files
// "play here" runs. No browser in it: the page reaches it through the bridge, and the
// tests call it directly.
//
// Edits answer "" when done and the reason otherwise; a refused edit changes nothing.
// Texts for the page come back as JSON.
class EditorSession {
  public:
    // Stores a room's source as opened (not an edit: nothing to undo).
    std::string openRoom(const std::string& name, const std::string& text);

    // The room's source as it stands; empty when there is no such room.
    std::string text(const std::string& name) const;
    std::vector<std::string> roomNames() const;

    // A room as the page draws it: size, tile ids row by row, the entities in source order
    // with their fields and the source lines that state them. "null" for no room.
    std::string roomJson(const std::string& name) const;

    // The edits. paint sets the rectangle of cells, corners included, to the tile id.
    std::string paint(const std::string& room, int col0, int row0, int col1, int row1, int tileId);
    // Entity `index` (in source order) replaced by the one `source` states, in the room
    // tool's own words ("talker guy 4 9" and its "say" lines); index -1 adds it.
    std::string setEntity(const std::string& room, int index, const std::string& source);
    std::string moveEntity(const std::string& room, int index, int col, int row);
    std::string removeEntity(const std::string& room, int index);
    // A new room of width x height cells, its west door joined to a door named `otherDoor`
    // put at (col, row) of room `other`.
    std::string newRoom(const std::string& name, const std::string& song, int width, int height,
                        const std::string& other, const std::string& otherDoor, int col, int row);

    // Between the two, every edit is one step of the history: a paint drag, a move.
    void beginStroke();
    void endStroke();

    // False when there is nothing to undo or redo.
    bool undo();
    bool redo();
    bool canUndo() const { return !undoSteps.empty(); }
    bool canRedo() const { return !redoSteps.empty(); }

    // Everything an author would lose with the page: every room's text and the history, as
    // one text for the browser to keep.
    std::string state() const;
    // Puts a kept state back over the rooms as opened: "" or why it cannot be; a damaged
    // text, or one of another kind, changes nothing.
    std::string restoreState(const std::string& state);

    // The room tool's text and door checks and the world checker's faults and winning
    // route, over every room, by day or at night.
    std::string checkJson(bool night) const;

    // How the text box lays a phrase out, glyph by glyph, and what is wrong with it.
    static std::string phraseJson(const std::string& phrase);

    // The rules' tables the page draws and chooses from.
    static std::string tablesJson();

    // Play here: every room as the game's room file, the played one with the player's
    // start at (col, row). "" and the files, or why the hero cannot start there.
    struct RoomFile {
        std::string name;
        std::string oel;
    };
    std::string playFiles(const std::string& room, int col, int row,
                          std::vector<RoomFile>& files) const;

    // The world map: every room's size, tiles and doors (cell, size, where they lead), the
    // start room, whether Tarvik can walk into each room by the rules at that hour, and
    // the rooms the winning route passes in its order.
    std::string worldJson(bool night) const;

    // Whole rooms and the doors between them. Each is one step of the history, however
    // many rooms it touches.
    //
    // Cells added on each side (negative: removed), the new ones of the tile id; entities
    // move with their cells. One that would fall outside refuses the edit, named in the
    // reason, unless dropOutside, which removes it.
    std::string resizeRoom(const std::string& room, int left, int top, int right, int bottom,
                           int tileId, bool dropOutside);
    // The room under a new name; every door of any room that led there follows.
    std::string renameRoom(const std::string& room, const std::string& name);
    // The room gone. The doors that led there (doorsToJson) are removed with it, or, when
    // not removeDoors, lead nowhere until joined again.
    std::string deleteRoom(const std::string& room, bool removeDoors);
    std::string setSong(const std::string& room, const std::string& song);
    // Entity `index` swapped with the one before (delta -1) or after (1) in source order.
    std::string reorderEntity(const std::string& room, int index, int delta);
    // A copy of the room under a new name, its doors leading nowhere until joined.
    std::string duplicateRoom(const std::string& room, const std::string& name);
    // A new room as newRoom makes it, its door on the side named (west, east, north or
    // south).
    std::string newRoomOnSide(const std::string& name, const std::string& song, int width,
                              int height, const std::string& side, const std::string& other,
                              const std::string& otherDoor, int col, int row);
    // A door as setEntity sets it; when its name changes, every door that led to it
    // follows.
    std::string setDoor(const std::string& room, int index, const std::string& source);
    // Door `index` of the room and door `destDoor` of room `destRoom` made partners: each
    // leads to the other.
    std::string joinDoors(const std::string& room, int index, const std::string& destRoom,
                          const std::string& destDoor);
    // A door leading nowhere at the cell, named `name`. With mend, a cell it may not stand
    // on is mended first as doorPlaceJson proposes.
    std::string addDoor(const std::string& room, const std::string& name, int col, int row,
                        bool mend);

    // The doors of every room that lead to the room: [{"room": ..., "door": ...}].
    std::string doorsToJson(const std::string& room) const;
    // Why a 1 x 1 door may not stand at the cell, and the mend: {"fault": words or "",
    // "mend": "" | "move" | "hatch", "col", "row"} (the cell it moves to).
    std::string doorPlaceJson(const std::string& room, int col, int row) const;
    // The entities resizeRoom would find outside, as their statements: ["talker olen 8 5"].
    std::string outsideJson(const std::string& room, int left, int top, int right,
                            int bottom) const;
    // The cell newRoomOnSide puts the new room's door on: {"col", "row"}.
    static std::string sideCellJson(const std::string& side, int width, int height);

  private:
    // The texts of the rooms an edit touched, as they were before it; none for a room the
    // edit made.
    using Step = std::vector<std::pair<std::string, std::optional<std::string>>>;

    // Runs a change of the stored rooms: "" and one step of the history, or the reason
    // and everything as it was.
    template <typename Change>
    std::string edit(const std::vector<std::string>& rooms, Change change);
    std::string replaceText(const std::string& room, const std::string& text);
    Step restore(const Step& step);
    // doorPlaceJson's answer for the room.
    static void doorPlace(const RoomSource& room, int col, int row, std::string& fault,
                          std::string& mend, int& mendCol, int& mendRow);

    WorldSources sources;
    std::vector<Step> undoSteps;
    std::vector<Step> redoSteps;
    bool inStroke = false;
    bool strokeStarted = false;
};
