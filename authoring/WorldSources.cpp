#include "WorldSources.h"

#include "DoorLinks.h"
#include "RoomMap.h"
#include "WorldFaults.h"

#include "rules/StartRoom.h"
#include "rules/TalkerTypes.h"

#include <cstdlib>

namespace {

// The room and cell a room tool message ("file:line: message") points at: the entity
// stated or speaking on that line.
WorldSources::Fault faultOf(const std::string& diagnostic,
                            const std::map<std::string, const RoomSource*>& byFile) {
    WorldSources::Fault fault;
    fault.tool = "roomgen";
    fault.message = diagnostic;
    const std::size_t colon = diagnostic.find(':');
    if (colon == std::string::npos)
        return fault;
    const auto found = byFile.find(diagnostic.substr(0, colon));
    if (found == byFile.end())
        return fault;
    const RoomSource& room = *found->second;
    fault.room = room.name;
    fault.line = std::atoi(diagnostic.c_str() + colon + 1);
    const std::size_t text = diagnostic.find(": ", colon + 1);
    if (text != std::string::npos)
        fault.message = diagnostic.substr(text + 2);
    for (const RoomEntity& e : room.entities) {
        bool here = e.line == fault.line;
        for (int line : e.phraseLines)
            here = here || line == fault.line;
        if (here) {
            fault.column = e.col;
            fault.row = e.row;
        }
    }
    return fault;
}

} // namespace

bool WorldSources::setRoom(const std::string& name, const std::string& text, std::string& error) {
    Entry entry;
    entry.text = text;
    if (!parseRoomSource(text, name + ".room", name, entry.room, error))
        return false;
    rooms[name] = std::move(entry);
    return true;
}

void WorldSources::removeRoom(const std::string& name) {
    rooms.erase(name);
}

const std::string* WorldSources::text(const std::string& name) const {
    const auto found = rooms.find(name);
    return found == rooms.end() ? nullptr : &found->second.text;
}

const RoomSource* WorldSources::room(const std::string& name) const {
    const auto found = rooms.find(name);
    return found == rooms.end() ? nullptr : &found->second.room;
}

std::vector<std::string> WorldSources::names() const {
    std::vector<std::string> out;
    for (const auto& [name, entry] : rooms)
        out.push_back(name);
    return out;
}

WorldSources::Check WorldSources::check(int hour) const {
    Check result;
    std::vector<RoomSource> sources;
    std::map<std::string, const RoomSource*> byFile;
    for (const auto& [name, entry] : rooms) {
        sources.push_back(entry.room);
        byFile[entry.room.file] = &entry.room;
    }
    // The room tool, as the build runs it: phrases, then doors.
    for (const RoomSource& room : sources)
        for (const std::string& problem : checkRoomText(room))
            result.faults.push_back(faultOf(problem, byFile));
    for (const std::string& problem : checkDoorLinks(sources))
        result.faults.push_back(faultOf(problem, byFile));

    // The world checker, on the world the room files will make.
    const WorldMap world = worldMap(hour);
    for (const Finding& f : checkWorld(world, kStartRoom)) {
        Fault fault;
        fault.tool = "worldcheck";
        fault.room = f.room;
        fault.column = f.column;
        fault.row = f.row;
        fault.message = f.message;
        result.faults.push_back(fault);
    }
    result.route = findWinningRoute(world, RouteOptions());
    return result;
}

WorldMap WorldSources::worldMap(int hour) const {
    std::vector<RoomSource> sources;
    for (const auto& [name, entry] : rooms)
        sources.push_back(entry.room);
    WorldMap world = mapOf(sources);
    for (MapRoom& room : world.rooms)
        for (MapThing& thing : room.things)
            if (thing.kind == MapThing::Kind::Talker)
                thing.visible = isTalkerPresent(thing.voice, hour);
    return world;
}
