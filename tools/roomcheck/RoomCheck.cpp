/*
 * Looks for mistakes in a loaded world and gathers them as findings instead of stopping at the
 * first. checkWorld copies the load errors, has one Checker visit each room, and finally follows
 * the doors from the start room. The room visit hands entities to the check for their type, and
 * these checks append through report, which turns pixels into cells. The findings therefore come
 * in the order of the checks, and describe turns one of them into a line of text.
 */
#include "RoomCheck.h"

#include "PhraseFit.h"

#include "game/Assets.h"
#include "game/RoomLoader.h"
#include "game/TalkingEntity.h"
#include "game/TextBox.h"
#include "game/obj_door.h"
#include "game/obj_tarvik.h"

#include <cstring>
#include <deque>
#include <set>

namespace {

constexpr int kCell = scTarvikRoom::kCellSize;
// The wooden planks: the floor that marks a hatch, a ladder or a threshold.
constexpr int kPlanks = 38;

// Tiles the hero can stand on with the key and the boat in hand.
bool everWalkable(int id) {
    // isWalkable takes only the tile id, so what the hero holds reaches it through this object,
    // which has to stay alive until the call returns; an unnamed temporary would be gone too
    // early.
    const HeldProgress progress(true, true);
    return isWalkable(id);
}

bool knownSong(const std::string& song) {
    for (const LevelSong& s : kLevelSongs) {
        if (song == s.name)
            return true;
    }
    return false;
}

// Of several doors with the same name the last one wins, the same choice the route search makes
// for an arrival door. Null when no door has the name.
const obj_door* doorNamed(const scTarvikRoom& room, const std::string& name) {
    const obj_door* found = nullptr;
    for (const auto& e : room.entities) {
        if (e->typeName == "door" && static_cast<const obj_door*>(e.get())->name == name)
            found = static_cast<const obj_door*>(e.get());
    }
    return found;
}

// Keeps references only, so the world and the list of findings must outlive it.
class Checker {
  public:
    Checker(const World& world, std::vector<Finding>& out) : world(world), findings(out) {}

    void report(const std::string& room, int x, int y, const std::string& message) {
        // Negative pixels are caught before the division, which rounds toward zero: -5 / 32 would
        // give cell 0 and point at a real column. -1 also stands for "no position", as in findings
        // about a whole room.
        findings.push_back({room, x < 0 ? -1 : x / kCell, y < 0 ? -1 : y / kCell, message});
    }

    // A thing the hero must stand on: inside the room, on the grid, on a floor tile.
    void checkStandable(const scTarvikRoom& room, int x, int y, const std::string& what) {
        // This does not return, so a thing at x = 70 (70 % 32 = 6) is reported as off the grid and
        // its tile is still checked; one thing can yield two findings.
        if (x % kCell != 0 || y % kCell != 0)
            report(room.name, x, y, what + " is not on the 32-pixel cell grid");
        const int id = tileAt(room, x, y);
        if (id < 0)
            report(room.name, x, y, what + " is outside the room");
        else if (!everWalkable(id))
            report(room.name, x, y,
                   what + " stands on tile " + std::to_string(id) +
                       ", which can never be walked on");
    }

    // A door at the room's edge reads as the way on; one inside the room is a hole, a
    // ladder or a hatch, and doors are never drawn, so unless its lock shows it must
    // stand on planks, or nobody can tell it is there.
    void checkDoorMarked(const scTarvikRoom& room, const obj_door& door) {
        const int col = door.x / kCell;
        const int row = door.y / kCell;
        // The far edges count the door's size: in a room 15 tiles wide, a door at column 13 that
        // is 2 wide touches the edge, since 13 + 2 >= 15.
        const bool atEdge = col <= 0 || row <= 0 || col + door.widthTiles >= room.widthTiles ||
                            row + door.heightTiles >= room.heightTiles;
        if (atEdge || door.locked)
            return;
        for (int c = 0; c < door.widthTiles; ++c)
            for (int r = 0; r < door.heightTiles; ++r)
                if (tileAt(room, door.x + c * kCell, door.y + r * kCell) != kPlanks) {
                    report(room.name, door.x, door.y,
                           "door '" + door.name +
                               "' lies inside the room and nothing marks it: put it on planks");
                    // One bare tile is enough; going on would repeat the same finding for each
                    // further tile.
                    return;
                }
    }

    void checkDoor(const scTarvikRoom& room, const obj_door& door) {
        const std::string what = "door '" + door.name + "'";
        // A size of zero would make the loops below run no pass and the door would go unnoticed,
        // so it is reported here. Its destination is checked all the same.
        if (door.widthTiles <= 0 || door.heightTiles <= 0) {
            report(room.name, door.x, door.y,
                   what + " is smaller than a cell and can never be entered");
        } else {
            for (int c = 0; c < door.widthTiles; ++c)
                for (int r = 0; r < door.heightTiles; ++r)
                    checkStandable(room, door.x + c * kCell, door.y + r * kCell, what);
            checkDoorMarked(room, door);
        }
        const auto dest = world.rooms.find(door.destRoom);
        if (dest == world.rooms.end()) {
            report(room.name, door.x, door.y,
                   what + " leads to room '" + door.destRoom + "', which does not exist");
            // Without the room there is no arrival door to look up, and the end iterator must not
            // be dereferenced.
            return;
        }
        const obj_door* arrival = doorNamed(*dest->second, door.destDoor);
        if (!arrival) {
            report(room.name, door.x, door.y,
                   what + " leads to door '" + door.destDoor + "', which " + door.destRoom +
                       " does not have");
            return;
        }
        // Only the room is compared: an arrival door that leads back to another door of this room
        // passes.
        if (arrival->destRoom != room.name)
            report(room.name, door.x, door.y,
                   what + " has no way back: door '" + arrival->name + "' of " + door.destRoom +
                       " leads to '" + arrival->destRoom + "'");
    }

    void checkTalker(const scTarvikRoom& room, const TalkingEntity& talker,
                     const std::string& type) {
        const std::string what = "talker '" + type + "'";
        // A talker needs only to be inside the room, not on the grid or on a walkable tile,
        // because the hero talks to it from beside it and never steps onto it.
        if (tileAt(room, talker.x, talker.y) < 0)
            report(room.name, talker.x, talker.y, what + " is outside the room");
        if (!isKnownTalkerType(type.c_str()))
            report(room.name, talker.x, talker.y, "unknown talker type '" + type + "'");
        if (talker.phrases.empty())
            report(room.name, talker.x, talker.y, what + " has nothing to say");
        for (std::size_t i = 0; i < talker.phrases.size(); ++i) {
            const std::string& phrase = talker.phrases[i];
            const TextPlacement placed = measureText(phrase, false);
            if (placed.lines > kTextBoxLines)
                report(room.name, talker.x, talker.y,
                       what + " phrase" + std::to_string(i) + " needs " +
                           std::to_string(placed.lines) + " lines; the text box has " +
                           std::to_string(kTextBoxLines));
            // An empty string means the phrase wraps without fault. The line count above is tested
            // separately, so a phrase can fail both ways.
            const std::string wrap = PhraseFit::wrapFault(phrase);
            if (!wrap.empty())
                report(room.name, talker.x, talker.y,
                       what + " phrase" + std::to_string(i) + ": " + wrap);
            for (char c : phrase) {
                // Space and '^' are let through without a font frame; any other character needs
                // one.
                if (c != ' ' && c != '^' && fontFrame(c) < 0) {
                    report(room.name, talker.x, talker.y,
                           what + " phrase" + std::to_string(i) + " uses '" + std::string(1, c) +
                               "', which the font does not have");
                    // Stops at the first missing character, so a phrase gives at most one finding
                    // of this kind.
                    break;
                }
            }
        }
    }

    // Only the start room is entered at its player position; every other room is entered
    // on a door, so its player position (often the loader's default) never matters.
    void checkRoom(const scTarvikRoom& room, bool isStart) {
        if (!knownSong(room.song))
            report(room.name, -1, -1, "unknown song '" + room.song + "'");
        const auto types = world.talkerTypes.find(room.name);
        // Pairs the room's n-th talker with the n-th type name recorded for the room, so it must
        // advance for each talker, whatever its check finds, and for no other entity.
        std::size_t talkerIndex = 0;
        for (const auto& e : room.entities) {
            if (e->typeName == "door") {
                // typeName decides the cast, here and for talkers; an entity carrying the wrong
                // name would be read as the wrong class.
                checkDoor(room, static_cast<const obj_door&>(*e));
            } else if (e->typeName == "talker") {
                const bool named =
                    types != world.talkerTypes.end() && talkerIndex < types->second.size();
                checkTalker(room, static_cast<const TalkingEntity&>(*e),
                            named ? types->second[talkerIndex] : std::string("?"));
                ++talkerIndex;
            } else if (e->typeName == "tarvik" && isStart) {
                checkStandable(room, e->x, e->y, "the player");
            } else if (e->typeName == "wkey" || e->typeName == "zboat" || e->typeName == "qcrown") {
                checkStandable(room, e->x, e->y, "item " + e->typeName);
            }
        }
    }

    // Breadth-first walk over the doors alone: locks, keys and floor tiles are ignored, so a room
    // that passes here may still be closed to the hero.
    void checkReachable(const std::string& start) {
        std::set<std::string> seen{start};
        std::deque<std::string> todo{start};
        while (!todo.empty()) {
            const auto room = world.rooms.find(todo.front());
            todo.pop_front();
            // A door may name a room that does not exist; it has entered the queue like any other
            // and ends here, already reported by checkDoor.
            if (room == world.rooms.end())
                continue;
            for (const auto& e : room->second->entities) {
                if (e->typeName != "door")
                    continue;
                const std::string& next = static_cast<const obj_door&>(*e).destRoom;
                // A name is queued only when it is new to the set, so two rooms whose doors lead
                // to each other do not keep the walk going forever.
                if (seen.insert(next).second)
                    todo.push_back(next);
            }
        }
        // When the start room is missing the walk finds nothing, and each room of the world is
        // reported below as well.
        if (!world.rooms.count(start))
            report(start, -1, -1, "the start room does not exist");
        for (const auto& [name, room] : world.rooms) {
            if (!seen.count(name))
                report(name, -1, -1, "cannot be reached from " + start);
        }
    }

    const World& world;
    std::vector<Finding>& findings;
};

} // namespace

std::vector<Finding> checkWorld(const World& world, const std::string& startRoom) {
    std::vector<Finding> findings;
    // Load errors go first, with no room name and no cell, so describe prints them as the bare
    // message.
    for (const std::string& error : world.loadErrors)
        findings.push_back({"", -1, -1, error});
    Checker checker(world, findings);
    for (const auto& [name, room] : world.rooms)
        checker.checkRoom(*room, name == startRoom);
    checker.checkReachable(startRoom);
    return findings;
}

std::string describe(const Finding& finding) {
    std::string where = finding.room;
    // A finding in room "cave" at column 3, row 4 begins "cave (3, 4): "; a column of -1 leaves
    // the brackets out.
    if (finding.column >= 0)
        where += " (" + std::to_string(finding.column) + ", " + std::to_string(finding.row) + ")";
    // Names and messages can contain text from the room data; line breaks become spaces so that
    // each finding stays on one line.
    for (char& c : where)
        if (c == '\n')
            c = ' ';
    std::string message = finding.message;
    for (char& c : message)
        if (c == '\n')
            c = ' ';
    return where.empty() ? message : where + ": " + message;
}
