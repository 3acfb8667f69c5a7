// tarvik-roomcheck: loads every room of a game folder with the game's own loader and
// reports what would break the game, then searches for the shortest way to finish it.
//
//   tarvik-roomcheck [--start rm_town] [--hour 12] [--route FILE] [GAME_DIR]
//
// GAME_DIR is where the game runs (it holds res/); the default is the current folder.
// The route is printed one move per line after "route:" and written to FILE if given.
#include "LoadedWorld.h"
#include "authoring/WinningRoute.h"
#include "authoring/WorldFaults.h"
#include "rules/StartRoom.h"
#include "rules/TalkerTypes.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    std::string gameDir = ".";
    std::string start = kStartRoom;
    std::string routeFile;
    int hour = kDayHour;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--start" && i + 1 < argc)
            start = argv[++i];
        else if (arg == "--hour" && i + 1 < argc)
            hour = std::atoi(argv[++i]);
        else if (arg == "--route" && i + 1 < argc)
            routeFile = argv[++i];
        else if (!arg.empty() && arg[0] != '-')
            gameDir = arg;
        else {
            std::fprintf(
                stderr,
                "usage: tarvik-roomcheck [--start ROOM] [--hour H] [--route FILE] [GAME_DIR]\n");
            return 2;
        }
    }

    const LoadedWorld world = loadWorld(gameDir, hour);
    if (world.map.rooms.empty()) {
        std::printf("no rooms in %s/res\n", gameDir.c_str());
        return 1;
    }
    std::vector<Finding> findings;
    for (const std::string& error : world.loadErrors)
        findings.push_back({"", -1, -1, error});
    for (const Finding& f : checkWorld(world.map, start))
        findings.push_back(f);
    for (const Finding& f : findings)
        std::printf("%s\n", describe(f).c_str());

    RouteOptions options;
    options.startRoom = start;
    const WinningRoute route = findWinningRoute(world.map, options);
    if (!route.found) {
        std::printf("%s\n", route.failure.c_str());
    } else {
        std::printf("route: %zu moves\n", route.moves.size());
        for (const std::string& move : route.moves)
            std::printf("%s\n", move.c_str());
        if (!routeFile.empty()) {
            std::ofstream out(routeFile);
            for (const std::string& move : route.moves)
                out << move << '\n';
        }
    }
    std::printf("%zu rooms, %zu problems\n", world.map.rooms.size(), findings.size());
    return findings.empty() && route.found ? 0 : 1;
}
