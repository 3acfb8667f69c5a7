// The settings file: what each kind of file gives, that a bad one is ignored with a
// trace line and never a crash, and that writing replaces the file whole.
#include "desktop/Settings.h"

#include "TestFiles.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Returns what the action prints to stdout; results other than text leave through variables the
// action holds by reference. The first flush sends text already buffered to the real stdout, so it
// does not land in the capture. Captures cannot nest, so an action must not call this again.
template <typename F> std::string traceOf(F&& action) {
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    action();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

// An empty trace is found in any output, at position 0, so for those rows the search itself proves
// nothing.
struct FileCase {
    const char* what;
    const char* text; // nullptr: no file
    Settings expected;
    const char* trace; // part of the trace line
};

// A folder that cannot be opened gives an empty list, just like an empty folder. The names come in
// the order readdir gives them, so a caller expecting several has to sort.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string n = e->d_name;
            if (n != "." && n != "..")
                names.push_back(n);
        }
        closedir(d);
    }
    return names;
}

} // namespace

TEST(Settings, TableOfFiles) {
    const std::string big(70000, 'x');
    // The expected values stand in the order fullscreen, mute, calm, fill, and those left out are
    // false. Several bad files hold a good "calm = true" before the bad line and still expect the
    // defaults: one bad line drops the whole file, while an unknown key costs only its own line.
    const std::vector<FileCase> cases = {
        {"missing", nullptr, {}, "not there, using the defaults"},
        {"empty", "", {}, ""},
        {"all on", "fullscreen = true\nmute = true\ncalm = true\n", {true, true, true}, ""},
        {"no spaces, CRLF, comments, section",
         "# mine\r\n[game]\r\nfullscreen=true\r\n; off\r\ncalm=true\r\n",
         {true, false, true},
         ""},
        {"no final line end", "mute = true", {false, true, false}, ""},
        {"unknown keys skipped, known ones kept",
         "volume = 11\ncalm = true\nzoom = 3\n",
         {false, false, true},
         "unknown key \"volume\" skipped"},
        {"garbage", "\x01\x02\xff\xfe garbage\n", {}, "damaged"},
        {"a line without =", "calm = true\nfullscreen\n", {}, "line 2 is not key = value"},
        {"a value that is not true/false",
         "calm = true\nmute = yes\n",
         {},
         "mute must be true or false"},
        {"too large", big.c_str(), {}, "cannot read"},
        {"a byte-order mark", "\xEF\xBB\xBFmute = true\n", {false, true, false}, ""},
        {"the fill scale", "scale = fill\ncalm = true\n", {false, false, true, true}, ""},
        {"the sharp scale", "scale=sharp\n", {}, ""},
        {"a scale that is neither", "calm = true\nscale = 3\n", {}, "scale must be sharp or fill"},
    };
    for (const FileCase& c : cases) {
        TempDir dir;
        const std::string path = dir.file("settings.ini");
        // A null text leaves the path without a file, while "" makes an empty one; only the
        // missing file has to be reported.
        if (c.text)
            writeFile(path, c.text);
        Settings got;
        const std::string trace = traceOf([&] { got = readSettings(path); });
        EXPECT_EQ(c.expected.fullscreen, got.fullscreen) << c.what;
        EXPECT_EQ(c.expected.mute, got.mute) << c.what;
        EXPECT_EQ(c.expected.calm, got.calm) << c.what;
        EXPECT_EQ(c.expected.fill, got.fill) << c.what;
        EXPECT_NE(std::string::npos, trace.find(c.trace)) << c.what << "\n" << trace;
        // Rows without an expected trace must at least not report an unknown key, which catches a
        // known key or a byte-order mark being misread as one.
        if (!*c.trace) {
            EXPECT_EQ(std::string::npos, trace.find("unknown key")) << c.what << "\n" << trace;
        }
    }
    // The zero bytes: the text stops being text, so the file is damaged as a whole.
    TempDir dir;
    // The length is given because a plain literal would end at the first zero byte and leave a
    // good file: 12 characters up to the line end plus 3 zeros make 15.
    writeFile(dir.file("settings.ini"), std::string("calm = true\n\0\0\0", 15));
    Settings got;
    const std::string trace = traceOf([&] { got = readSettings(dir.file("settings.ini")); });
    EXPECT_FALSE(got.calm);
    EXPECT_NE(std::string::npos, trace.find("not a text file")) << trace;
}

TEST(Settings, AFolderInPlaceOfTheFileIsIgnored) {
    TempDir dir;
    ASSERT_EQ(0, mkdir(dir.file("settings.ini").c_str(), 0755));
    // Starts with values that differ from the defaults, so the comparison below holds only if
    // readSettings really returned defaults.
    Settings got{true, true, true};
    const std::string trace = traceOf([&] { got = readSettings(dir.file("settings.ini")); });
    EXPECT_EQ(Settings{}, got);
    EXPECT_NE(std::string::npos, trace.find("cannot read")) << trace;
}

TEST(Settings, WrittenFileReadsBackAndLeavesNothingElse) {
    TempDir dir;
    // Neither config nor tarviks-quest exists yet, so the first write has to make both levels; the
    // second finds the file in place and has to replace it.
    const std::string path = dir.file("config/tarviks-quest/settings.ini");
    // The two settings are opposite in all four fields, so a second write that left any old value
    // behind would fail the read-back.
    for (const Settings& s :
         {Settings{true, false, true, false}, Settings{false, true, false, true}}) {
        ASSERT_TRUE(writeSettings(path, s));
        EXPECT_EQ(s, readSettings(path));
        // The temporary file is gone: the folder holds the settings and nothing else.
        EXPECT_EQ(std::vector<std::string>{"settings.ini"},
                  namesIn(dir.file("config/tarviks-quest")));
    }
    struct stat info {};
    ASSERT_EQ(0, stat(dir.file("config/tarviks-quest").c_str(), &info));
    // The mask drops the file type bits and keeps the permissions of owner, group and others.
    EXPECT_EQ(0700u, info.st_mode & 0777) << "the folder is the user's own";
}

// A damaged file, or one too large to be settings, is kept aside byte for byte before a
// switched key writes a new one.
TEST(Settings, ADamagedFileIsKeptAsideBeforeANewOneIsWritten) {
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"a line that is not key = value", "calm = true\nthe calm one\n"},
        {"a value that is not true or false", "calm = true\nmute = maybe\n"},
        {"too large", "calm = true\n" + std::string(70 * 1024, '#') + "\n"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir.file("settings.ini");
        writeFile(path, c.text);
        Settings now;
        now.mute = true;
        const std::string trace = traceOf([&] { EXPECT_TRUE(writeSettings(path, now, "mute")); });
        EXPECT_NE(trace.find("kept as " + path + ".bad"), std::string::npos) << c.what << trace;
        EXPECT_EQ(readText(path + ".bad"), c.text) << c.what;
        EXPECT_EQ(readSettings(path), now) << c.what;
    }
    // A sound file stays where it is, and nothing is kept aside.
    TempDir dir;
    const std::string path = dir.file("settings.ini");
    writeFile(path, "calm = true\n");
    Settings now;
    now.calm = true;
    now.mute = true;
    ASSERT_TRUE(writeSettings(path, now, "mute"));
    EXPECT_EQ(std::vector<std::string>{"settings.ini"}, namesIn(dir.path));
}

TEST(Settings, UnwritablePlacesKeepWhatWasThereAndGiveATraceLine) {
    struct PlaceCase {
        const char* what;
        std::string setUp; // shell command run in the temporary folder first
        std::string path;  // relative to the temporary folder, or absolute
        const char* trace;
    };
    const std::vector<PlaceCase> cases = {
        // Root may write into any folder, so this one is checked for other users only.
        {"a read-only folder",
         "mkdir -m 700 conf && echo 'calm = true' >conf/settings.ini && chmod 500 conf",
         "conf/settings.ini", "cannot write in"},
        {"a file where the folder should be", "echo x >conf", "conf/tarviks-quest/settings.ini",
         "cannot make"},
        {"a folder where the file should be", "mkdir -p conf/settings.ini/keep",
         "conf/settings.ini", "cannot write"},
        {"a folder nobody can make", "", "/proc/version/tarviks-quest/settings.ini", "cannot make"},
    };
    for (const PlaceCase& c : cases) {
        if (geteuid() == 0 && c.setUp.find("chmod 500") != std::string::npos)
            continue;
        TempDir dir;
        // With nothing after it, "cd folder &&" would be a shell syntax error, so the row without
        // a set-up runs no command.
        if (!c.setUp.empty()) {
            ASSERT_EQ(0, runCommand("cd " + dir.path + " && " + c.setUp)) << c.what;
        }
        const std::string path = c.path[0] == '/' ? c.path : dir.file(c.path);
        // Whatever readText gives for this path now, it must give again after the failed write. In
        // the read-only row that is "calm = true", which differs from the settings written below.
        const std::string before = readText(path);
        // Starts true, so the check passes only when writeSettings itself reports the failure.
        bool written = true;
        const std::string trace = traceOf([&] {
            written = writeSettings(path, Settings{true, true, true});
        });
        EXPECT_FALSE(written) << c.what;
        EXPECT_NE(std::string::npos, trace.find(c.trace)) << c.what << "\n" << trace;
        // What was there is still there, and no temporary file is left behind.
        EXPECT_EQ(before, readText(path)) << c.what;
        std::string leftovers;
        // The pattern needs a dot and a suffix after settings.ini, so the settings file itself
        // never counts as a leftover.
        runCommand("find " + dir.path + " -name 'settings.ini.*'", &leftovers);
        EXPECT_EQ("", leftovers) << c.what;
        // Without its write bit a folder's entries cannot be deleted by an ordinary user, so the
        // bit is given back before the temporary folder goes out of scope.
        runCommand("chmod -R u+w " + dir.path);
    }
}

// A kill between a write's temporary file and its rename leaves the temporary behind;
// the next write removes it, and only files of that very pattern, in that folder.
TEST(Settings, AWriteRemovesTheTemporariesOfInterruptedOnes) {
    TempDir dir;
    const std::string folder = dir.file("tarviks-quest");
    // Only aB3xY9 and 000000 are regular files with a suffix of exactly six letters or digits, so
    // only they may go. The others each miss by one thing: a suffix of three, five or seven
    // characters, another base name, or being a folder or a link although the suffix fits.
    ASSERT_EQ(0, runCommand("mkdir -p " + folder + "/settings.ini.Dir123 && cd " + folder +
                            " && touch settings.ini.aB3xY9 settings.ini.000000 settings.ini.tmp "
                            "settings.ini.abc12 settings.ini.abc1234 other.ini.aB3xY9 "
                            "&& ln -s /nonexistent settings.ini.LnK123"));
    ASSERT_TRUE(writeSettings(folder + "/settings.ini", Settings{false, true, false}));
    std::vector<std::string> names = namesIn(folder);
    // Sorting is by byte value, so capitals come before small letters: Dir123 and LnK123 stand
    // ahead of abc12 in the expected list.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"other.ini.aB3xY9", "settings.ini", "settings.ini.Dir123",
                                        "settings.ini.LnK123", "settings.ini.abc12",
                                        "settings.ini.abc1234", "settings.ini.tmp"}));
}

// Two instances of the game, each switching its own key: neither undoes the other's
// choice, and lines the game does not know stay as they are.
TEST(Settings, TwoInstancesKeepEachOthersKeys) {
    TempDir dir;
    const std::string path = dir.file("settings.ini");
    writeFile(path, "\xEF\xBB\xBF# mine\nzoom = 3\nmute = false\n");
    // Both read before either writes, so each holds a copy that knows nothing of the other's
    // change.
    Settings first = readSettings(path);
    Settings second = readSettings(path);
    first.mute = true;
    ASSERT_TRUE(writeSettings(path, first, "mute"));
    second.calm = true;
    // second still has mute = false from its early read. Naming the key limits the write to calm;
    // writing all fields would undo the mute = true just stored.
    ASSERT_TRUE(writeSettings(path, second, "calm"));
    second.fullscreen = true;
    ASSERT_TRUE(writeSettings(path, second, "fullscreen"));
    EXPECT_EQ(readSettings(path), (Settings{true, true, true}));
    // mute changes on its own line, while calm and fullscreen, which the file lacked, are added at
    // the end in the order they were written. The byte-order mark is gone.
    EXPECT_EQ(readText(path), "# mine\nzoom = 3\nmute = true\ncalm = true\nfullscreen = true\n");
}

TEST(Settings, PathFromTheEnvironment) {
    struct PathCase {
        const char* xdg;  // nullptr: unset
        const char* home; // nullptr: unset
        std::string path;
    };
    // XDG_CONFIG_HOME counts only as an absolute path; unset, empty or relative, it gives way to
    // .config under HOME. If HOME is no absolute path either, the result is an empty path.
    const std::vector<PathCase> cases = {
        {"/x/conf", "/home/p", "/x/conf/tarviks-quest/settings.ini"},
        {nullptr, "/home/p", "/home/p/.config/tarviks-quest/settings.ini"},
        {"", "/home/p", "/home/p/.config/tarviks-quest/settings.ini"},
        {"relative/conf", "/home/p", "/home/p/.config/tarviks-quest/settings.ini"},
        {nullptr, nullptr, ""},
        {nullptr, "relative", ""},
    };
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    const char* oldHome = std::getenv("HOME");
    // The values are copied because setenv and unsetenv may invalidate what getenv returned.
    // Afterwards the old pointers serve only to tell unset from empty.
    const std::string savedXdg = oldXdg ? oldXdg : "";
    const std::string savedHome = oldHome ? oldHome : "";
    for (const PathCase& c : cases) {
        c.xdg ? setenv("XDG_CONFIG_HOME", c.xdg, 1) : unsetenv("XDG_CONFIG_HOME");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        // EXPECT rather than ASSERT, so a failing row still reaches the lines that restore the
        // environment for later tests.
        EXPECT_EQ(c.path, settingsPath())
            << (c.xdg ? c.xdg : "-") << " " << (c.home ? c.home : "-");
    }
    oldXdg ? setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
    oldHome ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
}
