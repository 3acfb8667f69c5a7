/*
 * Checks a world for an author's mistakes and records each one as a Finding with a place, a
 * message and, for faults that are not about phrases or door links, plain words and a way to mend
 * it. checkWorld goes through the rooms in order, handing each thing to the check for its kind,
 * and then follows doors from the start room to find rooms that no chain of doors leads to. All
 * findings go through report, which appends to one list, so they come out in the order they were
 * made and one thing may have several. The world itself is only read.
 */
#include "WorldFaults.h"

#include "DoorPairing.h"
#include "PhraseFit.h"

#include "rules/Geometry.h"
#include "rules/Songs.h"
#include "rules/TalkerTypes.h"
#include "rules/TextLayout.h"
#include "rules/TileTable.h"

#include <deque>
#include <set>

namespace {

// Holds references to the world and to the caller's list, so both must outlive it. It keeps no
// other state between checks.
class Checker {
  public:
    Checker(const WorldMap& world, std::vector<Finding>& out) : world(world), findings(out) {}

    // Takes world pixels and stores cells: with 32-pixel cells, x = 70 becomes column 2. A
    // negative coordinate becomes -1, which is how findings about a whole room are made. The
    // reference returned points into the vector, so use it at once, as the callers that clear
    // breaksGame do: the next report may move the elements.
    Finding& report(const std::string& room, int x, int y, const std::string& message,
                    const std::string& words, const std::string& howToMend,
                    Finding::Topic topic = Finding::Topic::Other) {
        Finding f;
        f.room = room;
        f.column = x < 0 ? -1 : x / kCellSize;
        f.row = y < 0 ? -1 : y / kCellSize;
        f.message = message;
        f.topic = topic;
        f.words = words;
        f.howToMend = howToMend;
        findings.push_back(f);
        return findings.back();
    }

    // A thing the hero must stand on: inside the room, on the grid, on a floor tile.
    // `named` is the thing as the author names it, when that differs.
    void checkStandable(const MapRoom& room, int x, int y, const std::string& what,
                        std::string named = "") {
        // The message and the author's wording share one name unless the caller gives a second, as
        // checkRoom does for items.
        if (named.empty())
            named = what;
        // Being off the grid does not end the check. A thing at x = 40 leaves a remainder of 8 and
        // is reported, and then the tile under its top-left corner, in column 1, is judged as
        // well. Negative positions such as -40 leave a negative remainder, so the test is for
        // non-zero and not for greater than zero.
        if (x % kCellSize != 0 || y % kCellSize != 0)
            report(room.name, x, y, what + " is not on the 32-pixel cell grid",
                   named + " is not on the cell grid", "Move it onto a cell.");
        const int id = room.tileAt(x, y);
        // A negative id means there is no tile, so this has to be ruled out before the id is
        // passed to canEverWalk and tileName.
        if (id < 0)
            report(room.name, x, y, what + " is outside the room", named + " is outside the room",
                   "Move it onto a cell of the room, or make the room larger.");
        else if (!canEverWalk(id))
            report(room.name, x, y,
                   what + " stands on tile " + std::to_string(id) +
                       ", which can never be walked on",
                   named + " stands on " + tileName(id) + ", which can never be walked on",
                   "Paint a floor under it, or move it onto one.");
    }

    // A door at the room's edge reads as the way on; one inside the room is a hole, a
    // ladder or a hatch, and doors are never drawn, so unless its lock shows it must
    // stand on the hatch picture, or nobody can tell it is there.
    void checkDoorMarked(const MapRoom& room, const MapThing& door) {
        // From here on the cells read are inside the room: isInsideDoor needs column and row above
        // 0 and a far side short of the room's edge, so tileAt does not return -1 for them.
        const int col = door.x / kCellSize;
        const int row = door.y / kCellSize;
        if (!isInsideDoor(col, row, door.widthCells, door.heightCells, room.widthCells,
                          room.heightCells) ||
            door.locked)
            return;
        // Every cell of the door must show the hatch. A door two cells wide with one hatch and one
        // plain floor is still reported, but only once, because the first unmarked cell ends the
        // search.
        for (int c = 0; c < door.widthCells; ++c)
            for (int r = 0; r < door.heightCells; ++r)
                if (room.tileAt(door.x + c * kCellSize, door.y + r * kCellSize) != kHatchTile) {
                    // The game still works: the author may mean a hidden way.
                    report(room.name, door.x, door.y,
                           "door '" + door.name +
                               "' lies inside the room and nothing marks it: put it on a hatch",
                           "door '" + door.name + "' lies inside the room and nothing marks it",
                           std::string("Paint ") + tileName(kHatchTile) +
                               " under it, lock it, or move it to the room's edge.")
                        .breaksGame = false;
                    return;
                }
    }

    void checkDoor(const MapRoom& room, const MapThing& door) {
        const std::string what = "door '" + door.name + "'";
        // With a width or height of zero or less the cell loops below would run no times and the
        // door would pass unnoticed, so the size is reported by itself. The link is still checked
        // afterwards, since where a door leads does not depend on its size.
        if (door.widthCells <= 0 || door.heightCells <= 0) {
            report(room.name, door.x, door.y,
                   what + " is smaller than a cell and can never be entered",
                   what + " is smaller than a cell and can never be entered",
                   "Make it at least one cell wide and high.");
        } else {
            // Each cell is checked separately, so a door of 2 x 1 cells over two tiles that can't
            // be walked on gives two findings.
            for (int c = 0; c < door.widthCells; ++c)
                for (int r = 0; r < door.heightCells; ++r)
                    checkStandable(room, door.x + c * kCellSize, door.y + r * kCellSize, what);
            checkDoorMarked(room, door);
        }
        // A door back to this room counts as a way back, even to another door.
        const DoorLink link = followDoor(world, room, door);
        // At most one link fault is reported for a door. The words and the mending advice stay
        // empty because WorldSources::check drops findings of this topic and words its own. A link
        // fault of OtherDoor gets no finding here, though the room tool's list does include it.
        if (link.fault == DoorLink::Fault::MissingRoom)
            report(room.name, door.x, door.y,
                   what + " leads to room '" + door.destRoom + "', which does not exist", "", "",
                   Finding::Topic::DoorLink);
        else if (link.fault == DoorLink::Fault::MissingDoor)
            report(room.name, door.x, door.y,
                   what + " leads to door '" + door.destDoor + "', which " + door.destRoom +
                       " does not have",
                   "", "", Finding::Topic::DoorLink);
        else if (link.fault == DoorLink::Fault::NoWayBack)
            report(room.name, door.x, door.y,
                   what + " has no way back: door '" + link.arrival->name + "' of " +
                       door.destRoom + " leads to '" + link.arrival->destRoom + "'",
                   "", "", Finding::Topic::DoorLink);
    }

    // A talker need only be inside the room: unlike the hero's things it may stand on a tile that
    // can't be walked on, so checkStandable is not used. The checks are independent, and an
    // unknown type with no phrases gives two findings.
    void checkTalker(const MapRoom& room, const MapThing& talker) {
        const std::string& type = talker.type;
        const std::string what = "talker '" + type + "'";
        if (room.tileAt(talker.x, talker.y) < 0)
            report(room.name, talker.x, talker.y, what + " is outside the room",
                   what + " is outside the room",
                   "Move it onto a cell of the room, or make the room larger.");
        if (!isKnownTalkerType(type.c_str()))
            report(room.name, talker.x, talker.y, "unknown talker type '" + type + "'",
                   "there is no talker type '" + type + "'", "Choose one of the talker types.");
        if (talker.phrases.empty())
            report(room.name, talker.x, talker.y, what + " has nothing to say",
                   what + " has nothing to say", "Give it a phrase to say.");
        // A phrase can fail on its line count, its wrapping and its characters at once, each
        // giving its own finding. An empty phrase list simply skips the loop, having been reported
        // above.
        for (std::size_t i = 0; i < talker.phrases.size(); ++i) {
            const std::string& phrase = talker.phrases[i];
            const int lines = PhraseFit::lineCount(phrase);
            if (lines > kTextBoxLines)
                report(room.name, talker.x, talker.y,
                       what + " phrase" + std::to_string(i) + " needs " + std::to_string(lines) +
                           " lines; the text box has " + std::to_string(kTextBoxLines),
                       "", "", Finding::Topic::Phrase);
            // An empty string from wrapFault means the phrase wraps well.
            const std::string wrap = PhraseFit::wrapFault(phrase);
            if (!wrap.empty())
                report(room.name, talker.x, talker.y,
                       what + " phrase" + std::to_string(i) + ": " + wrap, "", "",
                       Finding::Topic::Phrase);
            for (char c : phrase) {
                // "^" is drawn, as noise: a phrase may mean it here.
                if (c != '^' && !PhraseFit::isFontCharacter(c)) {
                    report(room.name, talker.x, talker.y,
                           what + " phrase" + std::to_string(i) + " uses '" + std::string(1, c) +
                               "', which the font does not have",
                           "", "", Finding::Topic::Phrase);
                    // One finding for each phrase is enough, so the first character the font lacks
                    // ends the scan.
                    break;
                }
            }
        }
    }

    // Only the start room is entered at its player position; every other room is entered
    // on a door, so its player position (often the loader's default) never matters.
    void checkRoom(const MapRoom& room, bool isStart) {
        // The song belongs to the room as a whole, so the -1 coordinates leave the finding without
        // a cell.
        if (!isKnownSong(room.song))
            report(room.name, -1, -1, "unknown song '" + room.song + "'",
                   "there is no song '" + room.song + "'", "Choose one of the songs.");
        for (const MapThing& thing : room.things) {
            switch (thing.kind) {
            case MapThing::Kind::Door:
                checkDoor(room, thing);
                break;
            case MapThing::Kind::Talker:
                checkTalker(room, thing);
                break;
            case MapThing::Kind::Player:
                if (isStart)
                    checkStandable(room, thing.x, thing.y, "the player");
                break;
            case MapThing::Kind::Item:
                // Items have two names: typeName goes into the message and keyword into the
                // author's wording, where it reads as "the" and the keyword.
                checkStandable(room, thing.x, thing.y,
                               std::string("item ") + itemName(thing.item).typeName,
                               std::string("the ") + itemName(thing.item).keyword);
                break;
            }
        }
    }

    // Walks the rooms breadth first, following every door by its destination room alone. Locks,
    // blocked floors and missing arrival doors are ignored, so passing this check does not prove
    // that the hero can get there; findWinningRoute looks at movement.
    void checkReachable(const std::string& start) {
        std::set<std::string> seen{start};
        std::deque<std::string> todo{start};
        while (!todo.empty()) {
            const MapRoom* room = world.room(todo.front());
            todo.pop_front();
            // A door may name a room that does not exist. Its name still enters the seen set and
            // the queue, and is dropped here.
            if (!room)
                continue;
            for (const MapThing& thing : room->things) {
                // The insert succeeds only the first time a name is met, so each room is queued
                // once and the walk ends even when doors lead in circles. With A to B and B back
                // to A, A is already seen and is not queued again.
                if (thing.kind == MapThing::Kind::Door && seen.insert(thing.destRoom).second)
                    todo.push_back(thing.destRoom);
            }
        }
        // When the start room is missing nothing can be followed from it, so this finding is
        // joined by one for every room in the world.
        if (!world.room(start))
            report(start, -1, -1, "the start room does not exist",
                   "the start room " + start + " does not exist",
                   "Make a room named " + start + ".");
        for (const MapRoom& room : world.rooms) {
            // An unreachable room does not stop the game from being played, so the finding is
            // marked as not breaking it.
            if (!seen.count(room.name))
                report(room.name, -1, -1, "cannot be reached from " + start,
                       "cannot be reached from " + start,
                       "Join it by a door to a room that can be reached.")
                    .breaksGame = false;
        }
    }

    const WorldMap& world;
    std::vector<Finding>& findings;
};

} // namespace

// The name comparison picks out the one room whose player position is checked. Reachability comes
// last, so its findings follow those of all the rooms.
std::vector<Finding> checkWorld(const WorldMap& world, const std::string& startRoom) {
    std::vector<Finding> findings;
    Checker checker(world, findings);
    for (const MapRoom& room : world.rooms)
        checker.checkRoom(room, room.name == startRoom);
    checker.checkReachable(startRoom);
    return findings;
}

// The comparisons are strict, so touching any edge counts as not inside. In a room 10 cells wide,
// a door 2 wide at column 7 ends at 9 and is inside, while at column 8 it ends at 10 and touches
// the right edge.
bool isInsideDoor(int col, int row, int w, int h, int roomWidth, int roomHeight) {
    return col > 0 && row > 0 && col + w < roomWidth && row + h < roomHeight;
}

// Gives one line such as "room (3, 4): message". Line breaks in the names or the message become
// spaces so that a finding never spreads over several lines.
std::string describe(const Finding& finding) {
    std::string where = finding.room;
    // A column of -1 leaves the cell out altogether.
    if (finding.column >= 0)
        where += " (" + std::to_string(finding.column) + ", " + std::to_string(finding.row) + ")";
    for (char& c : where)
        if (c == '\n')
            c = ' ';
    std::string message = finding.message;
    for (char& c : message)
        if (c == '\n')
            c = ' ';
    return where.empty() ? message : where + ": " + message;
}
