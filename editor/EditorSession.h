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

    WorldSources sources;
    std::vector<Step> undoSteps;
    std::vector<Step> redoSteps;
    bool inStroke = false;
    bool strokeStarted = false;
};
