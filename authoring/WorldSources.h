#pragma once

#include "RoomSource.h"
#include "WinningRoute.h"

#include <map>
#include <string>
#include <vector>

// The world as the room editor holds it: every room's source text, parsed, and the
// checks of the room tool and the world checker run over all of them together, as the
// build and tarvik-roomcheck run them over the files.
class WorldSources {
  public:
    // One fault, listed once however many checks find it, in the author's words: rooms,
    // entities and tiles by name, phrases counted from 1, never a file line or a tile id.
    struct Fault {
        std::string tool; // "roomgen" (the room tool finds it) or "worldcheck"
        std::string room;
        int line = 0; // source line, 0 when not known
        int column = -1;
        int row = -1;
        std::string message;
        // An error breaks the game and keeps its room from being saved; a warning only
        // looks imperfect.
        bool error = true;
        std::string howToMend;
        int entity = -1;  // in the room's source order; -1 for none
        int phrase = 0;   // the talker's phrase, counted from 1; 0 for none
        std::string mend; // the phrase with the fault cleared, when a small change does it
    };

    struct Check {
        std::vector<Fault> faults;
        WinningRoute route;
    };

    // Stores a room's text under its name. False, with the room tool's message, when the
    // text does not parse as that room: then nothing is stored.
    bool setRoom(const std::string& name, const std::string& text, std::string& error);
    void removeRoom(const std::string& name);

    const std::string* text(const std::string& name) const;
    const RoomSource* room(const std::string& name) const;
    std::vector<std::string> names() const;

    // The room tool's text and door checks and the world checker's faults and winning
    // route, with the talkers there at the hour (ghosts stand in the way only at night).
    // Room by room; a world that cannot be finished has a fault where its way is blocked.
    Check check(int hour) const;

    // The world the room files will make, with the talkers there at the hour.
    WorldMap worldMap(int hour) const;

  private:
    struct Entry {
        std::string text;
        RoomSource room;
    };
    std::map<std::string, Entry> rooms;
};
