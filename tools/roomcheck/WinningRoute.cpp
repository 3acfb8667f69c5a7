#include "WinningRoute.h"

#include "game/TalkingEntity.h"
#include "game/obj_door.h"
#include "game/obj_tarvik.h"

#include <map>
#include <queue>
#include <tuple>

namespace {

constexpr int kCell = scTarvikRoom::kCellSize;

struct State {
    std::string room;
    int x = 0;
    int y = 0;
    bool key = false;
    bool boat = false;
    bool crown = false;
    bool operator<(const State& o) const {
        return std::tie(room, x, y, key, boat, crown) <
               std::tie(o.room, o.x, o.y, o.key, o.boat, o.crown);
    }
};

struct Move {
    const char* name;
    int dx, dy;
};
// The player's own order of trying directions.
const Move kMoves[] = {
    {"Left", -kCell, 0}, {"Right", kCell, 0}, {"Up", 0, -kCell}, {"Down", 0, kCell}};

bool overlaps(const Entity& e, int x, int y) {
    return rectsOverlap(e.x, e.y, 32, 32, x, y, 32, 32);
}

class Search {
  public:
    explicit Search(const World& world) : world(world) {}

    const scTarvikRoom* room(const std::string& name) const {
        const auto it = world.rooms.find(name);
        return it == world.rooms.end() ? nullptr : it->second.get();
    }

    // Whether the hero can step onto (x, y), by the game's own rules for this state.
    static bool canStep(const scTarvikRoom& r, int x, int y, const State& s) {
        if (findTalkerAt(r, x, y))
            return false; // walking into a talker talks instead
        const HeldProgress progress(s.key, s.boat);
        return isWalkable(tileAt(r, x, y)) && !lockedDoorAt(r, x, y);
    }

    // Items are taken when the hero's square overlaps them; one of each kind exists.
    void pickUp(const scTarvikRoom& r, State& s) const {
        for (const auto& e : r.entities) {
            if (!overlaps(*e, s.x, s.y))
                continue;
            if (e->typeName == "wkey")
                s.key = true;
            else if (e->typeName == "zboat")
                s.boat = true;
            else if (e->typeName == "qcrown")
                s.crown = true;
        }
    }

    // Where a completed move ends: the same room, or the room of the last door under the
    // hero, on its arrival door (or the room's start when that door is missing).
    bool arrive(const scTarvikRoom& r, State& s) const {
        const obj_door* taken = nullptr;
        for (const auto& e : r.entities) {
            if (e->typeName != "door")
                continue;
            const auto& d = static_cast<const obj_door&>(*e);
            if (d.coversSquare(s.x, s.y))
                taken = &d;
        }
        if (!taken)
            return true;
        const scTarvikRoom* next = room(taken->destRoom);
        if (!next || !next->player)
            return false; // an empty room: the game cannot go on from there
        s.room = next->name;
        s.x = next->player->x;
        s.y = next->player->y;
        for (const auto& e : next->entities) {
            if (e->typeName == "door" && static_cast<const obj_door&>(*e).name == taken->destDoor) {
                s.x = e->x;
                s.y = e->y;
            }
        }
        pickUp(*next, s);
        return true;
    }

    const World& world;
};

} // namespace

WinningRoute findWinningRoute(const World& world, const std::string& startRoom) {
    WinningRoute route;
    Search search(world);
    const scTarvikRoom* start = search.room(startRoom);
    if (!start || !start->player) {
        route.failure = "the start room " + startRoom + " has no player";
        return route;
    }
    State first{startRoom, start->player->x, start->player->y, false, false, false};
    search.pickUp(*start, first);

    std::map<State, std::pair<State, const char*>> cameFrom;
    cameFrom[first] = {first, nullptr};
    std::queue<State> todo;
    todo.push(first);
    bool key = false, boat = false, crown = false;
    while (!todo.empty()) {
        const State s = todo.front();
        todo.pop();
        const scTarvikRoom& r = *search.room(s.room);
        for (const Move& m : kMoves) {
            const int tx = s.x + m.dx;
            const int ty = s.y + m.dy;
            if (!Search::canStep(r, tx, ty, s))
                continue;
            State next = s;
            next.x = tx;
            next.y = ty;
            search.pickUp(r, next);
            key = key || next.key;
            boat = boat || next.boat;
            crown = crown || next.crown;
            if (next.crown) {
                // Completing a move with the crown in hand starts the ending; a game
                // finished without the key and the boat is not the game we meant.
                if (!next.key || !next.boat)
                    continue;
                route.found = true;
                route.moves.push_back(m.name);
                for (State at = s; cameFrom[at].second; at = cameFrom[at].first)
                    route.moves.insert(route.moves.begin(), cameFrom[at].second);
                return route;
            }
            if (!search.arrive(r, next) || cameFrom.count(next))
                continue;
            cameFrom[next] = {s, m.name};
            todo.push(next);
        }
    }
    route.failure = std::string("the game cannot be finished: ") +
                    (!key    ? "the key"
                     : !boat ? "the boat"
                             : "the crown") +
                    " cannot be reached";
    return route;
}
