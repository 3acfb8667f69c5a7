// The flash meter on the real game in three places, in normal and in calm colours: in the
// town at the start, just inside the scary cave (one wall pattern over most of the view)
// and on the sea one step before the island. The route there is the world checker's; the
// replay runner measures 90 consecutive frames with Tarvik standing still.
#include "TestFiles.h"
#include "replay/RouteFile.h"

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <regex>
#include <sstream>

namespace {

constexpr int kFramesPerMove = 9; // a move takes 8 frames; one more to stand still
constexpr int kWindow = 90;

// The frame of the first "replay: frame N room NAME" line, or -1.
int roomEntered(const std::string& output, const std::string& room) {
    const std::regex line("replay: frame (\\d+) room " + room + " ");
    std::smatch m;
    return std::regex_search(output, m, line) ? std::stoi(m[1]) : -1;
}

struct Place {
    std::string name;
    int afterMove; // the place is where this move (index into the route) ends; -1: start
    int normalFirst = 0;
    int calmFirst = 0;
};

// Writes the script: the game started, then the route with a stop at each place in which
// 90 frames are measured in normal colours, C is pressed, 90 more are measured in calm
// colours and C is pressed again. Returns the script text and fills the places' windows.
std::string measuringScript(const std::vector<std::string>& moves, std::vector<Place>& places,
                            std::vector<std::string>& meterOptions) {
    std::ostringstream script;
    script << "seed 5\nhour 12\nat 20 press Z\nat 30 press Z\n";
    int frame = 40;
    auto stop = [&](Place& place) {
        place.normalFirst = frame + 10;
        script << "at " << frame + 101 << " press C\n";
        place.calmFirst = frame + 116;
        script << "at " << frame + 207 << " press C\n";
        meterOptions.push_back(std::to_string(place.normalFirst) + "-" +
                               std::to_string(place.normalFirst + kWindow - 1));
        meterOptions.push_back(std::to_string(place.calmFirst) + "-" +
                               std::to_string(place.calmFirst + kWindow - 1));
        frame += 215;
    };
    std::size_t next = 0;
    for (Place& place : places) {
        for (; static_cast<int>(next) <= place.afterMove; ++next) {
            script << "at " << frame << " press " << moves[next] << "\n";
            frame += kFramesPerMove;
        }
        stop(place);
    }
    script << "frames " << frame << "\n";
    return script.str();
}

} // namespace

TEST(CalmFlashes, NormalColoursFlashMoreThanThreeTimesASecondAndCalmOnesDoNot) {
    TempDir dir;
    const std::string routeFile = dir.file("route.txt");
    std::string checkerOutput;
    ASSERT_EQ(0,
              runCommand(std::string(TQ_ROOMCHECK) + " --route " + routeFile + " " + TQ_BINARY_DIR,
                         &checkerOutput))
        << checkerOutput;
    const std::vector<std::string> moves = readRouteFile(routeFile);
    ASSERT_FALSE(moves.empty());

    // Where the route enters the scary cave and the island: one run of the whole route.
    std::ostringstream route;
    route << "seed 5\nhour 12\nat 20 press Z\nat 30 press Z\n";
    for (std::size_t i = 0; i < moves.size(); ++i)
        route << "at " << 40 + kFramesPerMove * i << " press " << moves[i] << "\n";
    route << "frames " << 40 + kFramesPerMove * moves.size() + 10 << "\n";
    writeFile(dir.file("route-script.txt"), route.str());
    std::string routeOutput;
    ASSERT_EQ(0, runCommand("cd " TQ_BINARY_DIR " && " TQ_REPLAY " " + dir.file("route-script.txt"),
                            &routeOutput));
    const int cave = roomEntered(routeOutput, "rm_scarycave");
    const int island = roomEntered(routeOutput, "rm_altar");
    ASSERT_GT(cave, 40) << routeOutput;
    ASSERT_GT(island, cave);
    // The move that was under way when the room changed.
    auto moveBefore = [](int frame) { return (frame - 40 - 1) / kFramesPerMove; };

    std::vector<Place> places = {
        {"the town", -1},
        {"the scary cave", moveBefore(cave)},
        {"the sea", moveBefore(island) - 1},
    };
    std::vector<std::string> meterOptions;
    writeFile(dir.file("measure.txt"), measuringScript(moves, places, meterOptions));
    std::string command = "cd " TQ_BINARY_DIR " && " TQ_REPLAY;
    for (const std::string& option : meterOptions)
        command += " --flash-meter " + option;
    std::string output;
    ASSERT_EQ(0, runCommand(command + " " + dir.file("measure.txt"), &output));

    // Standing where the route brought him, in the room it should be.
    EXPECT_LT(roomEntered(output, "rm_scarycave"), places[1].normalFirst);
    EXPECT_LT(roomEntered(output, "rm_beach"), places[2].normalFirst);
    EXPECT_EQ(-1, roomEntered(output, "rm_altar")) << "the sea is measured before the island";

    const std::regex report("replay: flashes frames (\\d+)-\\d+ worst (\\d+) per second[^\n]*");
    std::map<int, int> worst;
    for (auto it = std::sregex_iterator(output.begin(), output.end(), report);
         it != std::sregex_iterator(); ++it) {
        worst[std::stoi((*it)[1])] = std::stoi((*it)[2]);
        std::cout << (*it)[0] << "\n";
    }
    for (const Place& place : places) {
        ASSERT_EQ(1u, worst.count(place.normalFirst)) << place.name << "\n" << output;
        ASSERT_EQ(1u, worst.count(place.calmFirst)) << place.name;
        EXPECT_GT(worst[place.normalFirst], 3) << place.name << " in normal colours";
        EXPECT_LE(worst[place.calmFirst], 3) << place.name << " in calm colours";
    }
}
