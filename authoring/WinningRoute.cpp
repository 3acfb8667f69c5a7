#include "WinningRoute.h"

#include "rules/Geometry.h"
#include "rules/TileTable.h"

#include <algorithm>
#include <deque>
#include <iterator>
#include <map>
#include <queue>
#include <tuple>

namespace {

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
    bool& holds(Item item) { return item == Item::Key ? key : item == Item::Boat ? boat : crown; }
};

struct Move {
    const char* name;
    int dx, dy;
};
// The player's own order of trying directions.
const Move kMoves[] = {{"Left", -kCellSize, 0},
                       {"Right", kCellSize, 0},
                       {"Up", 0, -kCellSize},
                       {"Down", 0, kCellSize}};

class Search {
  public:
    Search(const WorldMap& world, const RouteOptions& options) : world(world), options(options) {}

    // Whether the hero can step onto (x, y), by the game's own rules for this state.
    static bool canStep(const MapRoom& r, int x, int y, const State& s) {
        if (r.talkerAt(x, y))
            return false; // walking into a talker talks instead
        return isWalkable(r.tileAt(x, y), s.boat, s.key) && !r.lockedDoorAt(x, y, s.key);
    }

    // Items are taken when the hero's square overlaps them; one of each kind exists.
    void pickUp(const MapRoom& r, State& s) const {
        for (const MapThing& thing : r.things) {
            if (thing.kind != MapThing::Kind::Item || options.withheld.count(thing.item))
                continue;
            if (rectsOverlap(thing.x, thing.y, kCellSize, kCellSize, s.x, s.y, kCellSize,
                             kCellSize))
                s.holds(thing.item) = true;
        }
    }

    // Where a completed move ends: the same room, or the room of the last door under the
    // hero, on its arrival door (or the room's start when that door is missing).
    bool arrive(const MapRoom& r, State& s) const {
        const MapThing* taken = nullptr;
        for (const MapThing& thing : r.things) {
            if (thing.kind == MapThing::Kind::Door && thing.coversSquare(s.x, s.y))
                taken = &thing;
        }
        if (!taken)
            return true;
        const MapRoom* next = world.room(taken->destRoom);
        if (!next || !next->player())
            return false; // an empty room: the game cannot go on from there
        s.room = next->name;
        s.x = next->player()->x;
        s.y = next->player()->y;
        if (const MapThing* arrival = next->doorNamed(taken->destDoor)) {
            s.x = arrival->x;
            s.y = arrival->y;
        }
        pickUp(*next, s);
        return true;
    }

    // What stops the hero stepping onto (x, y), in the author's words.
    static std::string blocker(const MapRoom& r, int x, int y, const State& s) {
        for (const MapThing& thing : r.things) {
            if (thing.kind == MapThing::Kind::Talker && thing.visible &&
                rectsOverlap(thing.x, thing.y, kCellSize, kCellSize, x, y, 1, 1))
                return "talker '" + thing.type + "'";
        }
        if (r.lockedDoorAt(x, y, s.key)) {
            for (const MapThing& thing : r.things)
                if (thing.kind == MapThing::Kind::Door && thing.locked && thing.coversSquare(x, y))
                    return "locked door '" + thing.name + "'";
        }
        return tileName(r.tileAt(x, y));
    }

    // The way to the item that stops the fewest times: a search where a step the rules
    // allow costs nothing and one onto any other cell of a room costs one, holding what
    // the real search could take. The first costly step of it is where the way is blocked.
    WinningRoute::Block findBlock(const State& first, Item item) const {
        WinningRoute::Block block;
        block.item = itemName(item).keyword;
        const MapThing* target = nullptr;
        const MapRoom* targetRoom = nullptr;
        for (const MapRoom& r : world.rooms)
            for (const MapThing& thing : r.things)
                if (thing.kind == MapThing::Kind::Item && thing.item == item &&
                    !options.withheld.count(item) && !target) {
                    target = &thing;
                    targetRoom = &r;
                }
        if (!target) {
            block.what = std::string("there is no ") + block.item;
            return block;
        }
        struct Step {
            State from;
            bool costly = false;
        };
        std::map<State, int> cost{{first, 0}};
        std::map<State, Step> cameFrom;
        std::deque<State> todo{first};
        while (!todo.empty()) {
            const State s = todo.front();
            todo.pop_front();
            if (s.room == targetRoom->name &&
                rectsOverlap(target->x, target->y, kCellSize, kCellSize, s.x, s.y, kCellSize,
                             kCellSize)) {
                State blockedAt = s;
                bool any = false;
                for (State at = s; cameFrom.count(at); at = cameFrom[at].from)
                    if (cameFrom[at].costly) {
                        blockedAt = at;
                        any = true;
                    }
                if (any) {
                    const State& before = cameFrom[blockedAt].from;
                    const MapRoom& r = *world.room(before.room);
                    block.room = r.name;
                    // The costly step is onto a cell of the room it started in.
                    for (const Move& m : kMoves) {
                        const int x = before.x + m.dx;
                        const int y = before.y + m.dy;
                        State stepped = before;
                        stepped.x = x;
                        stepped.y = y;
                        if (r.tileAt(x, y) >= 0 && !canStep(r, x, y, before) &&
                            landsOn(r, stepped, blockedAt)) {
                            block.column = x / kCellSize;
                            block.row = y / kCellSize;
                            block.what = blocker(r, x, y, before);
                            break;
                        }
                    }
                }
                return block;
            }
            for (const Move& m : kMoves) {
                const MapRoom& r = *world.room(s.room);
                State next = s;
                next.x = s.x + m.dx;
                next.y = s.y + m.dy;
                if (r.tileAt(next.x, next.y) < 0 || !arrive(r, next))
                    continue;
                next.crown = false;
                const bool costly = !canStep(r, s.x + m.dx, s.y + m.dy, s);
                const int c = cost[s] + (costly ? 1 : 0);
                const auto known = cost.find(next);
                if (known != cost.end() && known->second <= c)
                    continue;
                cost[next] = c;
                cameFrom[next] = {s, costly};
                if (costly)
                    todo.push_back(next);
                else
                    todo.push_front(next);
            }
        }
        return block;
    }

    // Whether stepping to `stepped` in r ends, after any door, at `arrived`.
    bool landsOn(const MapRoom& r, State stepped, const State& arrived) const {
        if (!arrive(r, stepped))
            return false;
        stepped.crown = false;
        stepped.key = arrived.key;
        stepped.boat = arrived.boat;
        return !(stepped < arrived) && !(arrived < stepped);
    }

    const WorldMap& world;
    const RouteOptions& options;
};

} // namespace

WinningRoute findWinningRoute(const WorldMap& world, const RouteOptions& options) {
    WinningRoute route;
    Search search(world, options);
    const MapRoom* start = world.room(options.startRoom);
    if (!start || !start->player()) {
        route.failure = "the start room " + options.startRoom + " has no player";
        return route;
    }
    State first{options.startRoom, start->player()->x, start->player()->y, false, false, false};
    search.pickUp(*start, first);

    std::map<State, std::pair<State, const char*>> cameFrom;
    cameFrom[first] = {first, nullptr};
    std::queue<State> todo;
    todo.push(first);
    bool key = false, boat = false, crown = false;
    while (!todo.empty()) {
        const State s = todo.front();
        todo.pop();
        route.roomsSeen.insert(s.room);
        const MapRoom& r = *world.room(s.room);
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
                std::vector<std::string> rooms{s.room};
                for (State at = s; cameFrom[at].second; at = cameFrom[at].first) {
                    route.moves.insert(route.moves.begin(), cameFrom[at].second);
                    rooms.insert(rooms.begin(), cameFrom[at].first.room);
                }
                for (const std::string& room : rooms)
                    if (route.roomsPassed.empty() || route.roomsPassed.back() != room)
                        route.roomsPassed.push_back(room);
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
    State holding = first;
    holding.key = key;
    holding.boat = boat;
    route.block = search.findBlock(holding, !key ? Item::Key : !boat ? Item::Boat : Item::Crown);
    return route;
}

std::vector<std::string> roomsAlongRoute(const WorldMap& world, const RouteOptions& options,
                                         const WinningRoute& route) {
    std::vector<std::string> rooms;
    const MapRoom* start = world.room(options.startRoom);
    if (!route.found || !start || !start->player())
        return rooms;
    // The search keeps no rooms in order, so the moves are walked again by its rules.
    Search search(world, options);
    State s{options.startRoom, start->player()->x, start->player()->y, false, false, false};
    search.pickUp(*start, s);
    rooms.push_back(s.room);
    for (const std::string& name : route.moves) {
        const Move* m = std::find_if(std::begin(kMoves), std::end(kMoves),
                                     [&](const Move& move) { return name == move.name; });
        if (m == std::end(kMoves))
            break;
        const MapRoom& r = *world.room(s.room);
        s.x += m->dx;
        s.y += m->dy;
        search.pickUp(r, s);
        if (!search.arrive(r, s))
            break;
        if (s.room != rooms.back())
            rooms.push_back(s.room);
    }
    return rooms;
}
