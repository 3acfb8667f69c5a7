// The whole game, played to the end and into the restart by the shortest route the world
// checker finds, in the real program through the replay runner.
#include "Picture.h"
#include "TestFiles.h"
#include "replay/RouteFile.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

namespace {

constexpr int kFramesPerMove = 9; // a move takes 8 frames; one more to stand still
constexpr int kFirstMove = 40;

// The frame of the first "replay: frame N <what>" line at or after `from` whose text
// contains `what`; -1 when there is none.
struct Log {
    std::vector<std::string> lines;
    std::size_t find(const std::string& what, std::size_t from = 0) const {
        for (std::size_t i = from; i < lines.size(); ++i)
            if (lines[i].find(what) != std::string::npos)
                return i;
        return std::string::npos;
    }
};

} // namespace

TEST(Playthrough, ShortestRouteFinishesTheGameAndRestartsInTheTown) {
    TempDir dir;
    const std::string routeFile = dir.file("route.txt");
    std::string checkerOutput;
    ASSERT_EQ(0,
              runCommand(std::string(TQ_ROOMCHECK) + " --route " + routeFile + " " + TQ_BINARY_DIR,
                         &checkerOutput))
        << checkerOutput;
    const std::vector<std::string> moves = readRouteFile(routeFile);
    ASSERT_FALSE(moves.empty());

    // Title at 25; Z at 20 completes the typed prompt, Z at 30 closes it and starts.
    std::ostringstream script;
    script << "seed 5\nhour 12\n";
    script << "at 20 press Z\nat 30 press Z\n";
    script << "shot 25 " << dir.file("title.png") << "\n";
    int frame = kFirstMove;
    for (const std::string& move : moves) {
        script << "at " << frame << " press " << move << "\n";
        frame += kFramesPerMove;
    }
    const int ending = frame + 10;
    script << "shot " << ending << " " << dir.file("ending.png") << "\n";
    // Enough Z presses to complete and close the three farewell phrases.
    for (int k = 0; k < 12; ++k)
        script << "at " << ending + 40 + 12 * k << " press Z\n";
    const int last = ending + 40 + 12 * 12 + 40;
    script << "shot " << last << " " << dir.file("town.png") << "\n";
    script << "frames " << last << "\n";
    writeFile(dir.file("script.txt"), script.str());

    std::string output;
    ASSERT_EQ(
        0, runCommand("cd " TQ_BINARY_DIR " && " TQ_REPLAY " " + dir.file("script.txt"), &output));
    Log log;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        log.lines.push_back(line);

    // The order of events the run must show, each after the one before.
    const std::vector<std::string> story = {
        "frame 0 room rm_town",
        "flags key=0 boat=0 crown=0 started=0 ending=0",
        "says \"PRESS Z TO START\"",
        // The runner reports flags after the frame in which the game printed its trace.
        "playsoundforlevel(\"townsong\")",
        "flags key=0 boat=0 crown=0 started=1 ending=0",
        "flags key=1 boat=0 crown=0 started=1 ending=0",
        "flags key=1 boat=1 crown=0 started=1 ending=0",
        "flags key=1 boat=1 crown=1 started=1 ending=0",
        "flags key=1 boat=1 crown=1 started=1 ending=1",
        "says \"Thank you for playing.\"",
        "says \"Hope you liked my game.\"",
        "says \"The game will now restart.\"",
        "flags key=0 boat=0 crown=0 started=1 ending=0",
        "playsoundforlevel(\"townsong\")",
        "room rm_town items",
    };
    std::size_t at = 0;
    for (const std::string& event : story) {
        at = log.find(event, at);
        ASSERT_NE(std::string::npos, at) << "missing, in order: " << event << "\n" << output;
        ++at;
    }
    // No title after the restart: the game stays started.
    EXPECT_EQ(std::string::npos, log.find("started=0", at));

    Picture title, endingPicture, town;
    ASSERT_TRUE(title.load(dir.file("title.png")));
    ASSERT_TRUE(endingPicture.load(dir.file("ending.png")));
    ASSERT_TRUE(town.load(dir.file("town.png")));
    ASSERT_EQ(960, title.width);
    ASSERT_EQ(640, title.height);
    // Window pixels: the world view is image (16, 16)-(304, 304), doubled. Title line 1
    // is a row of sixteen "~" at view y 32: every column of it carries a glyph.
    EXPECT_GT(title.litIn(64, 96, 512, 32), 400);
    // The side panel's text box holds the typed prompt on the title.
    EXPECT_GT(title.litIn(640, 256, 320, 64), 200);
    // The ending: five lines of text at the top of the view and the picture below.
    EXPECT_GT(endingPicture.litIn(64, 64, 512, 160), 3000);
    EXPECT_GT(endingPicture.litIn(32, 256, 576, 352), 3000);
    // After the restart the town's world shows, not the title.
    EXPECT_GT(litDifference(title, town, 32, 32, 576, 576), 5000);
}
