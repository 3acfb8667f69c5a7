// The installed game: `cmake --install` into a fresh prefix and the Debian package
// unpacked, each started from another working directory; the menu entry, the AppStream
// metadata and the package pass their validators; the icons are the sheet's hero.
#include "GameScreen.h"
#include "SheetLayout.h"
#include "TestFiles.h"
#include "XDisplay.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <chrono>
#include <cstdlib>
#include <glob.h>
#include <thread>

namespace {

const std::string kAppId = "org.torvaframework.TarviksQuest";

void pause(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

std::string inQuotes(const std::string& s) {
    return "'" + s + "'";
}

bool exists(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f)
        std::fclose(f);
    return f != nullptr;
}

// Starts the program at `program` from the root folder on an X server of its own: the
// title must show, and no message may be shown (each also goes to standard error,
// after its caption).
void playsFromElsewhere(const std::string& program, const TempDir& dir) {
    ASSERT_TRUE(exists(program)) << program;
    PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
    const std::string err = dir.file("err.txt");
    Child game("/bin/sh", "/",
               {"-c", "exec " + inQuotes(program) + " >/dev/null 2>" + inQuotes(err)});
    const unsigned long window = findWindowByTitle("Tarvik's Quest", 60);
    ASSERT_NE(0u, window) << readText(err);
    for (int i = 0; i < 300 && !titleShows(window); ++i)
        pause(0.1);
    EXPECT_TRUE(titleShows(window));
    closeWindow(window);
    EXPECT_EQ(0, game.waitForExit(30));
    const std::string text = readText(err);
    EXPECT_EQ(std::string::npos, text.find("Tarvik's Quest:")) << text;
    EXPECT_EQ(std::string::npos, text.find("Torva Framework:")) << text;
}

std::string install(const TempDir& dir) {
    const std::string prefix = dir.file("prefix");
    std::string output;
    EXPECT_EQ(0, runCommand("cmake --install " + inQuotes(TQ_BINARY_DIR) + " --prefix " +
                                inQuotes(prefix),
                            &output))
        << output;
    return prefix;
}

// Makes the package into `dir`; its path, or empty.
std::string makePackage(const TempDir& dir, std::string* output) {
    const int status = runCommand("cd " + inQuotes(TQ_BINARY_DIR) +
                                      " && cpack -G DEB --config CPackConfig.cmake -B " +
                                      inQuotes(dir.file("package")),
                                  output);
    EXPECT_EQ(0, status) << *output;
    glob_t found{};
    std::string path;
    if (glob(dir.file("package/tarviks-quest_*_amd64.deb").c_str(), 0, nullptr, &found) == 0 &&
        found.gl_pathc == 1)
        path = found.gl_pathv[0];
    globfree(&found);
    return path;
}

} // namespace

TEST(Install, InstalledTreePlaysFromAnotherDirectory) {
    TempDir dir;
    const std::string prefix = install(dir);
    for (const std::string& f : std::vector<std::string>{
             "bin/tarviks-quest", "share/tarviks-quest/res/ostrel.png",
             "share/tarviks-quest/res/Shader.vsh", "share/tarviks-quest/res/rm_town.oel",
             "share/applications/" + kAppId + ".desktop",
             "share/metainfo/" + kAppId + ".metainfo.xml", "share/man/man6/tarviks-quest.6.gz",
             "share/doc/tarviks-quest/copyright"})
        EXPECT_TRUE(exists(prefix + "/" + f)) << f;
    // The data and nothing else: 39 sounds, 9 rooms, the sheet and two shaders.
    std::string listing;
    runCommand("cd " + inQuotes(prefix + "/share/tarviks-quest/res") + " && find . | sort",
               &listing);
    std::string others;
    int sounds = 0, rooms = 0;
    for (std::size_t at = 0; at < listing.size();) {
        const std::size_t end = listing.find('\n', at);
        const std::string f = listing.substr(at, end - at);
        at = end == std::string::npos ? listing.size() : end + 1;
        const std::string ext = f.size() > 4 ? f.substr(f.size() - 4) : "";
        sounds += ext == ".ogg";
        rooms += ext == ".oel";
        if (f != "." && ext != ".ogg" && ext != ".oel" && f != "./ostrel.png" &&
            f != "./Shader.vsh" && f != "./Shader.fsh")
            others += f + "\n";
    }
    EXPECT_EQ(39, sounds);
    EXPECT_EQ(9, rooms);
    EXPECT_EQ("", others);
    playsFromElsewhere(prefix + "/bin/tarviks-quest", dir);
}

TEST(Install, MenuEntryMetadataAndManualPageAreValid) {
    TempDir dir;
    const std::string prefix = install(dir);
    const std::vector<std::string> checks = {
        "desktop-file-validate " + prefix + "/share/applications/" + kAppId + ".desktop",
        "appstreamcli validate --no-net --pedantic " + prefix + "/share/metainfo/" + kAppId +
            ".metainfo.xml",
        // groff's warnings about the page itself, as lintian asks man for them.
        "test -z \"$(zcat " + prefix + "/share/man/man6/tarviks-quest.6.gz | groff -man -ww -z " +
            "-Tutf8 2>&1)\"",
    };
    for (const std::string& c : checks) {
        std::string output;
        EXPECT_EQ(0, runCommand(c, &output)) << c << "\n" << output;
    }
    // The photosensitivity note is in the metadata that software centres show.
    EXPECT_NE(
        std::string::npos,
        readText(prefix + "/share/metainfo/" + kAppId + ".metainfo.xml").find("Photosensitivity"));
}

TEST(Install, IconsAreTheSheetsHeroPixelForPixel) {
    TempDir dir;
    const std::string prefix = install(dir);
    int sw = 0, sh = 0, sc = 0;
    stbi_uc* sheet = stbi_load(TQ_BINARY_DIR "/res/ostrel.png", &sw, &sh, &sc, 4);
    ASSERT_NE(nullptr, sheet);
    const SheetRect hero = SheetLayout::find("spr_tarvik")->rects[0][0];
    ASSERT_EQ(32, hero.w) << "the hero is a 16 x 16 drawing at scale 2";
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const std::string path = prefix + "/share/icons/hicolor/" + std::to_string(size) + "x" +
                                 std::to_string(size) + "/apps/" + kAppId + ".png";
        int w = 0, h = 0, c = 0;
        stbi_uc* icon = stbi_load(path.c_str(), &w, &h, &c, 4);
        ASSERT_NE(nullptr, icon) << path;
        EXPECT_EQ(size, w);
        EXPECT_EQ(size, h);
        int wrong = 0, green = 0;
        const int k = size / 16;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Drawing pixel (x / k, y / k) is the sheet's 2 x 2 block there; all four
                // pixels of a block are alike, so any of them tells.
                const stbi_uc* s = sheet + ((hero.y + y / k * 2) * sw + hero.x + x / k * 2) * 4;
                const stbi_uc* d = icon + (y * size + x) * 4;
                const int g = s[1] * s[3] / 255;
                wrong += d[0] != 0 || d[1] != g || d[2] != 0 || d[3] != 255;
                green += g > 0;
            }
        EXPECT_EQ(0, wrong) << size;
        EXPECT_GT(green, size * size / 8) << "the hero is drawn";
        stbi_image_free(icon);
    }
    stbi_image_free(sheet);
}

// One package for all of it: CPack runs the build's preinstall step, which two tests at
// once would run side by side in the same build folder.
TEST(Package, DebInstallsUnderUsrWithItsDependenciesPassesLintianAndPlays) {
    TempDir dir;
    std::string output;
    const std::string deb = makePackage(dir, &output);
    ASSERT_FALSE(deb.empty()) << output;
    std::string fields;
    ASSERT_EQ(0,
              runCommand("dpkg-deb -f " + inQuotes(deb) + " Package Version Architecture Depends",
                         &fields));
    EXPECT_NE(std::string::npos, fields.find("Package: tarviks-quest")) << fields;
    EXPECT_NE(std::string::npos, fields.find("Architecture: amd64")) << fields;
    // Worked out from the program: the libraries it links, SFML and OpenAL among them.
    EXPECT_NE(std::string::npos, fields.find("libsfml-window")) << fields;
    EXPECT_NE(std::string::npos, fields.find("libopenal")) << fields;
    std::string contents;
    ASSERT_EQ(0, runCommand("dpkg-deb -c " + inQuotes(deb), &contents));
    EXPECT_NE(std::string::npos, contents.find("./usr/games/tarviks-quest")) << contents;
    EXPECT_EQ(std::string::npos, contents.find("./usr/local")) << contents;

    std::string report;
    const int status = runCommand("lintian --fail-on error,warning " + inQuotes(deb), &report);
    EXPECT_EQ(0, status) << report;
    std::printf("lintian: %s\n", report.c_str());

    ASSERT_EQ(0, runCommand("dpkg-deb -x " + inQuotes(deb) + " " + inQuotes(dir.file("root"))));
    playsFromElsewhere(dir.file("root/usr/games/tarviks-quest"), dir);
}
