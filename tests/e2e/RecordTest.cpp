// A game recorded from real keys in the real, paced window, then played back from the
// file the recording wrote: the replay must tell the same story, line for line.
#include "GameScreen.h"
#include "TestFiles.h"
#include "XDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

namespace {

void pause(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Blocks for the whole time the key is down; the recorded game runs in real time, so this length
// decides how far a walk goes.
void hold(const char* key, double seconds) {
    sendKey(key, true);
    pause(seconds);
    sendKey(key, false);
}

// Keeps only lines that begin with the prefix: rfind from position 0 can match nowhere else. Other
// output may differ between the two runs without failing the comparison.
std::vector<std::string> replayLines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("replay: ", 0) == 0)
            lines.push_back(line);
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

} // namespace

TEST(Record, RecordedGameReplaysTheSameStory) {
    TempDir dir;
    const std::string script = dir.file("recorded.txt");
    const std::string recordLog = dir.file("record.log");
    PrivateDisplay display;
    ASSERT_TRUE(display.ok()) << "could not start Xvfb";
    {
        // The block ends the recording process before its files are read.
        Child game(TQ_REPLAY, TQ_BINARY_DIR, {"--record", script}, recordLog);
        const unsigned long window = findWindowByTitle("Tarvik's Quest", 60);
        ASSERT_NE(0u, window);
        // Up to 300 waits of 0.1 seconds, so about 30 seconds for the title to appear.
        for (int i = 0; i < 300 && !titleShows(window); ++i)
            pause(0.1);
        ASSERT_TRUE(titleShows(window));

        // Z completes the typed prompt, Z again starts the game.
        for (int i = 0; i < 10 && titleShows(window); ++i) {
            // Focus is asked for before each press, since a key sent without it would not reach
            // the game.
            ASSERT_TRUE(focusWindow(window));
            hold("z", 0.1);
            pause(0.5);
        }
        ASSERT_FALSE(titleShows(window)) << "Z did not leave the title";
        // A walk about the town: wherever it leads, the replay has to follow it.
        hold("Down", 0.5);
        hold("Right", 0.7);
        hold("z", 0.1);
        hold("Left", 0.4);
        hold("Up", 0.3);
        pause(0.3);

        // The window is closed rather than the process killed, so the game can end normally with
        // exit code 0; the script is read only after that.
        ASSERT_TRUE(closeWindow(window));
        ASSERT_EQ(0, game.waitForExit(20)) << readText(recordLog);
    }

    const std::string recorded = readText(script);
    // Keys are sent as "z" but recorded as "Z". Each press must appear as a separate down and up,
    // which keeps its length for the replay.
    for (const char* part : {"seed ", "hour ", " down Z\n", " up Z\n", " down Right\n", "frames "})
        EXPECT_NE(recorded.find(part), std::string::npos) << "no '" << part << "' in:\n"
                                                          << recorded;
    const std::vector<std::string> whilePlaying = replayLines(readText(recordLog));
    // Without this check two empty logs would compare equal at the end.
    ASSERT_FALSE(whilePlaying.empty()) << readText(recordLog);
    EXPECT_NE(joined(whilePlaying).find("started=1"), std::string::npos)
        << "the recorded game never started:\n"
        << joined(whilePlaying);

    std::string output;
    // The playback uses the same private display, which is still running because it was made
    // outside the block.
    ASSERT_EQ(0, runCommand("cd " TQ_BINARY_DIR " && DISPLAY=" + display.name + " " TQ_REPLAY " " +
                                script,
                            &output))
        << output;
    // Compared as one text, so a failure shows the lines that differ.
    EXPECT_EQ(joined(replayLines(output)), joined(whilePlaying));
}
