/*
 * Checks the text form of a replay: commands parsed into a seed, an hour, a frame count, key
 * events and shots, and the same data written out again. Key names are tested on their own first,
 * since both reading and writing rest on them. The round trip then compares a script with its
 * written and reparsed copy, including the order of events within a frame. The last tests cover
 * refusals, first of faulty lines and then of paths that should not be read at all.
 */
#include "replay/ReplayScript.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Events as "frame down|up code" lines, in the order a replay hands them on.
std::vector<std::string> eventsOf(const ReplayScript& script) {
    // Comparing these lists checks the order as well as the content, and a mismatch prints as
    // readable lines.
    std::vector<std::string> out;
    for (const auto& [frame, key] : script.events)
        out.push_back(std::to_string(frame) + (key.down ? " down " : " up ") +
                      std::to_string(key.code));
    return out;
}

ReplayScript parsed(const std::string& text) {
    ReplayScript script;
    std::string error;
    // EXPECT and not ASSERT, as ASSERT cannot be used in a function that returns a value. After a
    // failure the caller gets whatever was parsed.
    EXPECT_TRUE(parseReplayScript(text, script, error)) << error;
    return script;
}

TEST(ReplayScript, ReadsEveryCommand) {
    const ReplayScript script = parsed("seed 7   # what rand gets\n"
                                       "hour 22\n"
                                       "\n"
                                       "at 20 press Z\n"
                                       "at 40 down Right\n"
                                       "at 40 down 164\n"
                                       "at 80 up Right\n"
                                       "shot 90 after.png\n"
                                       "frames 120\n");
    EXPECT_EQ(script.seed, 7u);
    EXPECT_EQ(script.hour, 22);
    EXPECT_EQ(script.frames, 120);
    // A press becomes two events, down in its own frame and up in the next: Z at 20 gives 20 down
    // and 21 up. The two keys of frame 40 stay in the order written.
    EXPECT_EQ(eventsOf(script), (std::vector<std::string>{"20 down 90", "21 up 90", "40 down 39",
                                                          "40 down 164", "80 up 39"}));
    ASSERT_EQ(script.shots.size(), 1u);
    EXPECT_EQ(script.shots.begin()->first, 90);
    EXPECT_EQ(script.shots.begin()->second, "after.png");
}

TEST(ReplayScript, KeysByNameOrCode) {
    // A number is a key code, not the digit on the key: "0" is code 0, and 48 must be written out.
    // F alone is the letter, while F1 to F15 are 111 plus the number. Names are case sensitive,
    // and -1 means no such key.
    const struct {
        const char* name;
        int code;
    } cases[] = {
        {"Left", 37}, {"Up", 38},  {"Right", 39}, {"Down", 40},  {"A", 65},      {"C", 67},
        {"M", 77},    {"Z", 90},   {"Space", 32}, {"Enter", 13}, {"Escape", 27}, {"BackSpace", 8},
        {"Tab", 9},   {"F1", 112}, {"F11", 122},  {"F15", 126},  {"0", 0},       {"48", 48},
        {"255", 255}, {"256", -1}, {"1000", -1},  {"F0", -1},    {"F16", -1},    {"z", -1},
        {"left", -1}, {"", -1},    {"-3", -1},    {"AB", -1},    {"F", 70},      {"Fx", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(replayKey(c.name), c.code) << "'" << c.name << "'";
}

// A recording can hold any key; each must come back as the same code.
TEST(ReplayScript, EveryCodeHasANameThatReadsBack) {
    // Code 48 shows the trap: written as "0" it would read back as code 0.
    for (int code = 0; code < 256; ++code) {
        const std::string name = replayKeyName(code);
        EXPECT_EQ(replayKey(name), code) << "code " << code << " written as '" << name << "'";
    }
    EXPECT_EQ(replayKeyName(37), "Left");
    EXPECT_EQ(replayKeyName(90), "Z");
    EXPECT_EQ(replayKeyName(122), "F11");
    EXPECT_EQ(replayKeyName(164), "164");
}

TEST(ReplayScript, WrittenScriptReadsBackTheSame) {
    ReplayScript script;
    script.seed = 1765859000;
    script.hour = 3;
    script.frames = 300;
    // Several events in one frame, in an order that is not sorted by key or direction.
    const int events[][3] = {{1, 1, 90}, {1, 0, 90},  {1, 1, 37}, {7, 0, 37},  {7, 1, 0},
                             {7, 0, 0},  {9, 1, 255}, {9, 1, 39}, {9, 0, 255}, {300, 0, 39}};
    for (const auto& e : events)
        script.events.insert({e[0], {e[1] != 0, e[2]}});
    script.shots.insert({120, "title.png"});

    const ReplayScript back = parsed(writeReplayScript(script));
    EXPECT_EQ(back.seed, script.seed);
    EXPECT_EQ(back.hour, script.hour);
    EXPECT_EQ(back.frames, script.frames);
    EXPECT_EQ(eventsOf(back), eventsOf(script));
    EXPECT_EQ(back.shots, script.shots);
    // Writing the copy must give the same text again, so saving a script repeatedly does not
    // change it.
    EXPECT_EQ(writeReplayScript(back), writeReplayScript(script));
}

TEST(ReplayScript, MistakesNameTheirLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"frames\n", "line 1: frames needs a count"},
        {"frames -1\n", "line 1: frames needs a count"},
        {"seed 1\nhour 24\n", "line 2: hour needs 0..23"},
        {"\n\nat 5 press z\n", "line 3: unknown key 'z'"},
        {"at 5 press 256\n", "line 1: unknown key '256'"},
        {"at 5 hold Z\n", "line 1: unknown action 'hold' (down up press)"},
        {"at -1 down Z\n", "line 1: at needs: at <frame> down|up|press <key>"},
        {"at 5 down\n", "line 1: at needs: at <frame> down|up|press <key>"},
        {"shot 4\n", "line 1: shot needs: shot <frame> <file.png>"},
        {"jump 4\n", "line 1: unknown command 'jump'"},
        // A press is released one frame later, and the runner counts one past the last.
        {"at 2147483648 press Z\n", "line 1: at needs"},
        {"at 2147483647 press Z\n", "line 1: frame numbers go up to 100000000"},
        {"shot 100000001 a.png\n", "line 1: frame numbers go up to 100000000"},
        {"frames 2147483647\n", "line 1: frame numbers go up to 100000000"},
    };
    for (const auto& c : cases) {
        ReplayScript script;
        std::string error;
        EXPECT_FALSE(parseReplayScript(c.text, script, error)) << c.text;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave: " << error;
    }
}

// Only a regular file of sensible size is read: a directory, a FIFO nobody writes to, an
// endless device or a huge file is refused with the reason, never read or waited on.
TEST(ReplayScript, FilesThatAreNoScriptAreRefusedUnread) {
    TempDir dir;
    const std::string fifo = dir.file("pipe.txt");
    // Nobody opens the other end, so a plain blocking open for reading would hang the test here.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = dir.file("huge.txt");
    writeFile(huge, "frames 10\n");
    // One byte over the limit. The file still begins with a valid command, so its size is the only
    // reason to refuse it.
    std::filesystem::resize_file(huge, kMaxReplayScriptBytes + 1);
    const std::string fine = dir.file("fine.txt");
    writeFile(fine, "at 3 press Z\nframes 10\n");
    const struct {
        std::string path;
        const char* error; // empty when the script is read
    } cases[] = {
        {dir.path, "not a regular file"},     {fifo, "not a regular file"},
        {"/dev/zero", "not a regular file"},  {dir.file("missing.txt"), "not a regular file"},
        {huge, "larger than 16777216 bytes"}, {fine, ""},
    };
    for (const auto& c : cases) {
        ReplayScript script;
        std::string error;
        // An empty expected error stands for success, so the result must be true for that case
        // alone.
        EXPECT_EQ(readReplayScript(c.path, script, error), !*c.error) << c.path;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.path << " gave: " << error;
        if (!*c.error) {
            EXPECT_EQ(script.frames, 10);
        }
    }
}

} // namespace
