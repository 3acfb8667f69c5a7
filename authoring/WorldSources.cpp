/*
 * Keeps the room sources being edited, as text and in parsed form, and lists what is wrong with
 * the world they make. check builds a WorldMap for an hour of the day, gathers phrase and door
 * faults, adds those of checkWorld, and searches for a winning route. Everything ends up as a
 * Fault in one list, sorted by room, which points back to a source line, a cell or an entity where
 * one is known. Nothing is cached, so each check works from the rooms as they stand.
 */
#include "WorldSources.h"

#include "DoorPairing.h"
#include "PhraseFit.h"
#include "RoomMap.h"
#include "WorldFaults.h"

#include "rules/Geometry.h"
#include "rules/StartRoom.h"
#include "rules/TalkerTypes.h"

#include <algorithm>

namespace {

// Where a door leads, when the room tool would refuse it: the door stands for nothing.
void doorFault(const WorldMap& world, const MapRoom& room, const MapThing& door,
               WorldSources::Fault& fault) {
    // Leaves the message empty when the link is sound, which is how check tells that there is
    // nothing to list.
    const DoorLink link = followDoor(world, room, door);
    const std::string what = "door '" + door.name + "'";
    const std::string there = door.destRoom;
    switch (link.fault) {
    case DoorLink::Fault::None:
        return;
    case DoorLink::Fault::MissingRoom:
        fault.message = what + " leads to room '" + there + "', which does not exist";
        fault.howToMend = "Lead it to a room that exists, or make room '" + there + "'.";
        break;
    case DoorLink::Fault::MissingDoor:
        fault.message = what + " leads to door '" + door.destDoor + "' of " + there +
                        ", which has no such door";
        fault.howToMend = "Add door '" + door.destDoor + "' to " + there +
                          " leading back here, or lead this one to a door " + there + " has.";
        break;
    // A door that leads back to this room but to a different door is treated like one that leads
    // elsewhere: the advice is to point the arrival door at exactly this one. checkWorld is more
    // lenient and accepts the first case.
    case DoorLink::Fault::NoWayBack:
    case DoorLink::Fault::OtherDoor:
        fault.message = what + " has no way back: door '" + link.arrival->name + "' of " + there +
                        " leads to " + link.arrival->destRoom + " '" + link.arrival->destDoor + "'";
        fault.howToMend = "Lead door '" + link.arrival->name + "' of " + there + " back to " +
                          room.name + " '" + door.name + "'.";
        break;
    }
}

WorldSources::Fault faultAt(const char* tool, const std::string& room, int line, int column,
                            int row) {
    WorldSources::Fault fault;
    fault.tool = tool;
    fault.room = room;
    fault.line = line;
    fault.column = column;
    fault.row = row;
    return fault;
}

// The entity of the room stated on the source line.
int entityOnLine(const RoomSource& room, int line) {
    // Doors on the map know only their source line, so the line is what ties them to their entity.
    // The result is an index into the room's entities, or -1 when none was stated there.
    for (std::size_t i = 0; i < room.entities.size(); ++i)
        if (room.entities[i].line == line)
            return static_cast<int>(i);
    return -1;
}

// Turns a failed search into a fault, from least known to most. With no item named, the search's
// own failure text is used; with an item but no room, nothing on the map blocks the way; otherwise
// the fault is placed on the blocking cell.
WorldSources::Fault routeFault(const WinningRoute& route) {
    const WinningRoute::Block& block = route.block;
    WorldSources::Fault fault;
    fault.tool = "worldcheck";
    // A fault needs a room to be listed under, so the start room stands in when the block has
    // none.
    fault.room = block.room.empty() ? kStartRoom : block.room;
    fault.column = block.column;
    fault.row = block.row;
    if (block.item.empty()) {
        fault.message = route.failure;
        fault.howToMend = "Put the player in the start room.";
    } else if (block.room.empty()) {
        fault.message = block.what.empty() ? "the " + block.item + " cannot be reached"
                                           : block.what + " in the world";
        fault.howToMend = "Put the " + block.item + " where Tarvik can reach it.";
    } else {
        fault.message = "the way to the " + block.item + " is blocked by " + block.what;
        fault.howToMend = "Open the way here (a floor, or what stands in it moved), or put the " +
                          block.item + " where Tarvik can reach it.";
    }
    return fault;
}

} // namespace

// Parses into a separate entry first, so a text that fails leaves the room's previous text and
// parsed form in place. On success both are replaced together and stay in step.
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

// The pointer is null for an unknown room, and stops being valid once that room is removed.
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
    const WorldMap world = worldMap(hour);

    // What the room tool finds, as it checks before a save: every fault of every phrase,
    // and doors that lead nowhere or have no way back.
    for (const MapRoom& mapRoom : world.rooms) {
        // Dereferenced without a test, so the names mapOf gives its rooms must be the keys setRoom
        // stored them under.
        const RoomSource& room = *this->room(mapRoom.name);
        for (std::size_t i = 0; i < room.entities.size(); ++i) {
            const RoomEntity& e = room.entities[i];
            for (std::size_t p = 0; p < e.phrases.size(); ++p) {
                for (const PhraseFit::Fault& f : PhraseFit::faults(e.phrases[p])) {
                    // Relies on phraseLines having an entry for each phrase, at the same index.
                    Fault fault = faultAt("roomgen", room.name, e.phraseLines[p], e.col, e.row);
                    fault.message = "talker '" + e.type + "', phrase " + std::to_string(p + 1) +
                                    ": " + f.message;
                    fault.error = f.error;
                    fault.howToMend = f.howToMend;
                    fault.entity = static_cast<int>(i);
                    // Phrases are numbered from 1 for the author, so index 0 is shown as phrase 1,
                    // here and in the message.
                    fault.phrase = static_cast<int>(p + 1);
                    fault.mend = f.mend;
                    result.faults.push_back(fault);
                }
            }
        }
        for (const MapThing& door : mapRoom.things) {
            if (door.kind != MapThing::Kind::Door)
                continue;
            Fault fault =
                faultAt("roomgen", room.name, door.line, door.x / kCellSize, door.y / kCellSize);
            fault.entity = entityOnLine(room, door.line);
            doorFault(world, mapRoom, door, fault);
            if (!fault.message.empty())
                result.faults.push_back(fault);
        }
    }

    // The world checker, on the world the room files will make; what it finds of phrases
    // and door links is listed above already.
    for (const Finding& f : checkWorld(world, kStartRoom)) {
        // Only findings with the topic Other carry words and mending advice, so the rest could not
        // be shown from here anyway.
        if (f.topic != Finding::Topic::Other)
            continue;
        // A Finding has no source line, so 0 is passed and the entity is looked up by cell
        // instead. The first entity covering the cell wins when several overlap.
        Fault fault = faultAt("worldcheck", f.room, 0, f.column, f.row);
        fault.message = f.words;
        fault.error = f.breaksGame;
        fault.howToMend = f.howToMend;
        if (const RoomSource* room = this->room(f.room))
            for (std::size_t i = 0; i < room->entities.size() && fault.entity < 0; ++i)
                if (room->entities[i].covers(f.column, f.row))
                    fault.entity = static_cast<int>(i);
        result.faults.push_back(fault);
    }
    // Default options start in the usual room and withhold no items. The search uses the same
    // world as the checks, so ghosts absent at this hour do not stand in the way.
    result.route = findWinningRoute(world, RouteOptions());
    if (!result.route.found)
        result.faults.push_back(routeFault(result.route));
    // The sort must be stable: within a room, phrase and door faults stay ahead of the world
    // checker's, and a route fault comes last.
    std::stable_sort(result.faults.begin(), result.faults.end(),
                     [](const Fault& a, const Fault& b) { return a.room < b.room; });
    return result;
}

// Builds a fresh map on each call. The hour affects only whether talkers are visible, decided by
// voice, and so can change which ways are open but not the rooms or doors.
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
