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
    struct Fault {
        std::string tool; // "roomgen" (the room tool would refuse it) or "worldcheck"
        std::string room;
        int line = 0; // source line, 0 when not known
        int column = -1;
        int row = -1;
        std::string message;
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
