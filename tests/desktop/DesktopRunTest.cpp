// The real desktop game as a player starts it: its command line, its data folder from
// any working directory, fullscreen, mute and the remembered settings, each on an X
// server of its own (1280 x 1024) and with OpenAL Soft writing to a file of its own.
#include "GameScreen.h"
#include "TestFiles.h"
#include "XDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sys/stat.h>
#include <thread>

namespace {

void pause(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

std::string inQuotes(const std::string& s) {
    return "'" + s + "'";
}

int countOf(const std::string& text, const std::string& needle) {
    int n = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos;
         at = text.find(needle, at + needle.size()))
        ++n;
    return n;
}

void pressKey(const char* key) {
    sendKey(key, true);
    pause(0.1);
    sendKey(key, false);
}

// Fills `text` once the file holds `needle`; false after `seconds`.
bool waitForText(const std::string& path, const std::string& needle, double seconds,
                 std::string* text = nullptr) {
    for (double waited = 0; waited < seconds; waited += 0.1) {
        const std::string now = readText(path);
        if (now.find(needle) != std::string::npos) {
            if (text)
                *text = now;
            return true;
        }
        pause(0.1);
    }
    return false;
}

// The game started from `workingDir` with `arguments`, with a config folder and an
// OpenAL output file of its own; standard output and error are kept apart in files.
class GameRun {
  public:
    GameRun(const TempDir& home, const std::vector<std::string>& args,
            const std::string& workingDir = "/", const std::string& game = TQ_GAME)
        : out(home.file("out.txt")), err(home.file("err.txt")), wave(home.file("sound.wav")) {
        writeFile(home.file("alsoft.conf"),
                  "[general]\ndrivers = wave\n[wave]\nfile = " + wave + "\n");
        setenv("XDG_CONFIG_HOME", home.file("config").c_str(), 1);
        setenv("ALSOFT_CONF", home.file("alsoft.conf").c_str(), 1);
        std::string line = "exec " + inQuotes(game);
        for (const std::string& a : args)
            line += " " + inQuotes(a);
        line += " >" + inQuotes(out) + " 2>" + inQuotes(err);
        child =
            std::make_unique<Child>("/bin/sh", workingDir, std::vector<std::string>{"-c", line});
        window = findWindowByTitle("Tarvik's Quest", 60);
        for (int i = 0; window && i < 300 && !titleShows(window); ++i)
            pause(0.1);
    }
    // Closes the window the way a window manager does; the exit status, -1 if it hung.
    int close() {
        closeWindow(window);
        return child->waitForExit(30);
    }
    std::string out, err, wave;
    std::unique_ptr<Child> child;
    unsigned long window = 0;
};

struct Fit {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1; // lit pixels' bounds
    int blockFaults = 0; // pixels that differ from the top-left pixel of their block
};

// Where the lit pixels of a w x h grab lie, and whether the picture is made of whole
// `scale` x `scale` blocks starting at (x0, y0).
Fit measure(const std::vector<unsigned long>& pixels, int w, int h, int x0, int y0, int scale) {
    Fit f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned long p = pixels[static_cast<std::size_t>(y) * w + x];
            if (p != 0) {
                f.left = std::min(f.left, x);
                f.top = std::min(f.top, y);
                f.right = std::max(f.right, x);
                f.bottom = std::max(f.bottom, y);
            }
            if (x >= x0 && y >= y0) {
                const int bx = x - (x - x0) % scale, by = y - (y - y0) % scale;
                f.blockFaults += p != pixels[static_cast<std::size_t>(by) * w + bx];
            }
        }
    return f;
}

// The samples a wave file holds after byte `from` of its data, and how many of them are
// louder than the quietest step of 16 bits.
struct Loudness {
    long samples = 0;
    long loud = 0;
};

Loudness loudnessAfter(const std::string& path, std::size_t from) {
    const std::string bytes = readText(path);
    Loudness l;
    const std::size_t data = bytes.find("data");
    if (bytes.size() < 44 || data == std::string::npos)
        return l;
    std::uint16_t bits = 0;
    std::memcpy(&bits, bytes.data() + 34, 2);
    const std::size_t width = bits / 8;
    if (!width)
        return l;
    std::size_t at = data + 8;
    if (from > at)
        at += (from - at + width - 1) / width * width;
    for (; at + width <= bytes.size(); at += width) {
        double value = 0;
        if (bits == 16) {
            std::int16_t s;
            std::memcpy(&s, bytes.data() + at, 2);
            value = s / 32768.0;
        } else if (bits == 32) {
            float s;
            std::memcpy(&s, bytes.data() + at, 4);
            value = s;
        }
        ++l.samples;
        l.loud += value > 2 / 32768.0 || value < -2 / 32768.0;
    }
    return l;
}

// Every message the player must see also goes to standard error, after its caption.
// (SFML and OpenAL Soft write lines of their own there too.)
bool noMessage(const std::string& err) {
    return err.find("Tarvik's Quest:") == std::string::npos &&
           err.find("Torva Framework:") == std::string::npos;
}

// Runs a shell command with its standard output and error in the files out and err of
// `dir`; the exit status.
int runApart(const std::string& command, const TempDir& dir) {
    return runCommand("(" + command + " >" + dir.file("out") + " 2>" + dir.file("err") + ")");
}

std::size_t fileSize(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? static_cast<std::size_t>(info.st_size) : 0;
}

// Waits up to ten seconds for the window to take the size; `w` and `h` end as the size it
// has then.
void waitForSize(unsigned long window, int width, int height, int* w, int* h) {
    for (int i = 0; i < 100 && !(*w == width && *h == height); ++i) {
        pause(0.1);
        windowSize(window, w, h);
    }
}

} // namespace

TEST(DesktopOptions, TableOfCommandLines) {
    struct RunCase {
        std::string line;
        int status;
        const char* out; // part of standard output ("" for none at all)
        const char* err; // part of standard error ("" for none at all)
    };
    const std::vector<RunCase> cases = {
        {"--help", 0, "Usage: tarviks-quest", ""},
        {"-h", 0, "--fullscreen", ""},
        {"--version", 0, "tarviks-quest 1.", ""},
        {"--loud", 2, "", "unknown option \"--loud\"\nUsage: tarviks-quest"},
        {"--calm extra", 2, "", "unknown option \"extra\""},
        {"--mute --help", 0, "Usage:", ""},
        // The terminal gets the bytes of an unknown option escaped, never to obey them.
        {"\"$(printf 'x\\033[2J\\134\\303\\251')\"", 2, "",
         "unknown option \"x\\x1b[2J\\\\\\xc3\\xa9\"\n"},
    };
    for (const RunCase& c : cases) {
        TempDir dir;
        const int status = runApart("env -u DISPLAY " + inQuotes(TQ_GAME) + " " + c.line, dir);
        const std::string out = readText(dir.file("out"));
        const std::string err = readText(dir.file("err"));
        EXPECT_EQ(c.status, status) << c.line;
        if (*c.out)
            EXPECT_NE(std::string::npos, out.find(c.out)) << c.line << "\n" << out;
        else
            EXPECT_EQ("", out) << c.line;
        if (*c.err)
            EXPECT_NE(std::string::npos, err.find(c.err)) << c.line << "\n" << err;
        else
            EXPECT_EQ("", err) << c.line;
    }
}

// Started where no display answers (over ssh, from a broken session), the game says so
// in one sentence and ends with status 1; the window library is never asked, so nothing
// aborts.
TEST(DesktopOptions, NoDisplayIsOneSentenceAndStatus1) {
    for (const char* environment : {"env -u DISPLAY", "env DISPLAY=:4093"}) {
        SCOPED_TRACE(environment);
        TempDir dir;
        const int status =
            runApart(std::string(environment) + " XDG_CONFIG_HOME=" + dir.file("config") + " " +
                         inQuotes(TQ_GAME),
                     dir);
        const std::string err = readText(dir.file("err"));
        EXPECT_EQ(1, status) << err;
        EXPECT_EQ(0u, err.find("tarviks-quest: no display to open a window on")) << err;
        EXPECT_EQ(1, countOf(err, "\n")) << err;
        EXPECT_FALSE(std::ifstream(dir.file("config/tarviks-quest/settings.ini")).good());
    }
}

// Help or version that cannot be written (a full disk) is no success.
TEST(DesktopOptions, AnAnswerThatCannotBeWrittenFails) {
    for (const char* option : {"--help", "--version"}) {
        TempDir dir;
        const int status = runCommand("(" + inQuotes(TQ_GAME) + " " + option + " >/dev/full 2>" +
                                      dir.file("err") + ")");
        EXPECT_EQ(1, status) << option;
        EXPECT_NE(std::string::npos, readText(dir.file("err")).find("cannot write")) << option;
    }
}

TEST(DesktopOptions, NoDataFolderIsOneMessageAndStatus1) {
    struct stat info {};
    if (stat(TQ_DATA_FOLDER, &info) == 0)
        GTEST_SKIP() << "the game is installed at " << TQ_DATA_FOLDER;
    TempDir dir;
    runCommand("mkdir -p " + dir.file("bin") + " && cp " + inQuotes(TQ_GAME) + " " +
               dir.file("bin"));
    // Without a display the message goes to standard error alone.
    const int status = runApart("cd / && env -u DISPLAY " + dir.file("bin/tarviks-quest"), dir);
    const std::string err = readText(dir.file("err"));
    EXPECT_EQ(1, status);
    EXPECT_EQ(1, countOf(err, "cannot find its data folder")) << err;
    EXPECT_NE(std::string::npos, err.find(dir.file("bin/res"))) << err;
    EXPECT_NE(std::string::npos, err.find(dir.file("share/tarviks-quest/res"))) << err;
    EXPECT_NE(std::string::npos, err.find(TQ_DATA_FOLDER)) << err;
    EXPECT_EQ(0, countOf(err, "Failed to load")) << err;
}

TEST(DesktopRun, StartsFromAnyDirectoryAndRemembersCalmColours) {
    PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    TempDir home;
    const std::string settings = home.file("config/tarviks-quest/settings.ini");
    {
        GameRun run(home, {}, "/");
        ASSERT_NE(0u, run.window);
        ASSERT_TRUE(titleShows(run.window)) << readText(run.err);
        EXPECT_TRUE(waitForText(run.out, "start: window, sound on, normal colours", 5));
        // C at the title: calm colours, written down at once.
        ASSERT_TRUE(focusWindow(run.window));
        pressKey("c");
        EXPECT_TRUE(waitForText(settings, "calm = true", 10)) << readText(run.out);
        EXPECT_EQ(0, run.close());
        EXPECT_TRUE(noMessage(readText(run.err))) << readText(run.err);
        // The sound device is closed before the program ends; OpenAL does not complain.
        EXPECT_EQ(std::string::npos, readText(run.err).find("not closed")) << readText(run.err);
        EXPECT_EQ(0, countOf(readText(run.out), "Failed to load"));
    }
    {
        // The next start begins calm; --mute holds for this run only.
        GameRun run(home, {"--mute"}, home.path);
        ASSERT_NE(0u, run.window);
        EXPECT_TRUE(waitForText(run.out, "start: window, sound off, calm colours", 10))
            << readText(run.out);
        EXPECT_EQ(0, run.close());
        EXPECT_TRUE(noMessage(readText(run.err))) << readText(run.err);
    }
    EXPECT_EQ("# Tarvik's Quest remembers these between runs.\n"
              "fullscreen = false\nmute = false\ncalm = true\nscale = sharp\n",
              readText(settings));
    {
        // --calm starts calm without being written down.
        TempDir other;
        GameRun run(other, {"--calm"});
        ASSERT_NE(0u, run.window);
        EXPECT_TRUE(waitForText(run.out, "start: window, sound on, calm colours", 10));
        EXPECT_EQ(0, run.close());
        struct stat info {};
        EXPECT_NE(0, stat(other.file("config").c_str(), &info)) << "nothing was written";
    }
}

TEST(DesktopRun, FullscreenScalesByWholeStepsCentredOnBlack) {
    PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    TempDir home;
    GameRun run(home, {});
    ASSERT_NE(0u, run.window);
    ASSERT_TRUE(titleShows(run.window));
    int w = 0, h = 0;
    ASSERT_TRUE(windowSize(run.window, &w, &h));
    EXPECT_EQ(960, w);
    EXPECT_EQ(640, h);

    ASSERT_TRUE(focusWindow(run.window));
    pressKey("F11");
    waitForSize(run.window, 1280, 1024, &w, &h);
    ASSERT_EQ(1280, w);
    ASSERT_EQ(1024, h);
    // 1280 / 480 = 2.67 and 1024 / 320 = 3.2: scale 2, so a 960 x 640 picture with
    // borders of 160 and 192 pixels. A few frames for the new size to be drawn.
    pause(1.0);
    const std::vector<unsigned long> screen = grabWindow(run.window, 0, 0, w, h);
    ASSERT_EQ(static_cast<std::size_t>(w * h), screen.size());
    const Fit fit = measure(screen, w, h, 160, 192, 2);
    EXPECT_GE(fit.left, 160);
    EXPECT_GE(fit.top, 192);
    EXPECT_LT(fit.right, 160 + 960);
    EXPECT_LT(fit.bottom, 192 + 640);
    EXPECT_LT(fit.right - fit.left, 960);
    EXPECT_GT(fit.right - fit.left, 480) << "the picture is there, and wider than scale 1";
    EXPECT_EQ(0, fit.blockFaults) << "every image pixel is a whole 2 x 2 block";
    // The title's first line, where the window showed it at (64, 96), moved by the border.
    int white = 0;
    for (unsigned long p : grabWindow(run.window, 160 + 64, 192 + 96, 512, 32))
        white += ((p >> 16) & 0xFF) > 96 && ((p >> 8) & 0xFF) > 96 && (p & 0xFF) > 96;
    EXPECT_GT(white, 400);
    EXPECT_TRUE(
        waitForText(home.file("config/tarviks-quest/settings.ini"), "fullscreen = true", 5));

    // F11 again: the window as it was. Alt+Enter: fullscreen once more.
    pressKey("F11");
    waitForSize(run.window, 960, 640, &w, &h);
    EXPECT_EQ(960, w);
    EXPECT_EQ(640, h);
    pause(0.5);
    EXPECT_TRUE(titleShows(run.window));
    ASSERT_TRUE(focusWindow(run.window));
    sendKey("Alt_L", true);
    pressKey("Return");
    sendKey("Alt_L", false);
    waitForSize(run.window, 1280, 1024, &w, &h);
    EXPECT_EQ(1280, w);
    EXPECT_EQ(1024, h);
    EXPECT_EQ(0, run.close());
    EXPECT_TRUE(noMessage(readText(run.err))) << readText(run.err);

    // Remembered: the next run starts in fullscreen.
    GameRun again(home, {});
    ASSERT_NE(0u, again.window);
    EXPECT_TRUE(waitForText(again.out, "start: fullscreen", 10));
    waitForSize(again.window, 1280, 1024, &w, &h);
    EXPECT_EQ(1280, w);
    EXPECT_EQ(0, again.close());
}

// The fill scale on a common laptop screen, 1366 x 768: 2.4 times the image, so a picture
// of 1152 x 768 from x 107 that reaches the top and the bottom of the screen. Drawn
// nearest-neighbour: each screen pixel shows the image pixel under its centre, so all the
// screen pixels of one image pixel are the same colour, and no blend of two ever appears.
TEST(DesktopRun, FillScaleReachesTwoEdgesWithoutBlur) {
    PrivateDisplay display("1366x768x24");
    ASSERT_TRUE(display.ok());
    TempDir home;
    GameRun run(home, {"--fullscreen", "--scale=fill"});
    ASSERT_NE(0u, run.window);
    EXPECT_TRUE(waitForText(run.out, "start: fullscreen, sound on, normal colours, fill scale", 10))
        << readText(run.out);
    int w = 0, h = 0;
    waitForSize(run.window, 1366, 768, &w, &h);
    ASSERT_EQ(1366, w);
    ASSERT_EQ(768, h);
    // Into the world, whose backdrop frames the image from its top row to its bottom one.
    for (int i = 0; i < 10 && titleShows(run.window); ++i) {
        ASSERT_TRUE(focusWindow(run.window));
        pressKey("z");
        pause(0.5);
    }
    ASSERT_FALSE(titleShows(run.window));
    pause(0.5);

    constexpr int kLeft = 107, kWidth = 1152;
    const std::vector<unsigned long> screen = grabWindow(run.window, 0, 0, w, h);
    ASSERT_EQ(static_cast<std::size_t>(w * h), screen.size());
    // The backdrop's border begins two image pixels inside the image, so its first and
    // last lit rows lie five screen pixels from the edges (sharp: 68 from them).
    const Fit fit = measure(screen, w, h, 0, 0, 1);
    EXPECT_EQ(5, fit.top) << "the picture reaches the top edge";
    EXPECT_EQ(h - 1 - 5, fit.bottom) << "and the bottom one";
    EXPECT_GE(fit.left, kLeft);
    EXPECT_LT(fit.right, kLeft + kWidth);
    EXPECT_GT(fit.right - fit.left, 960) << "wider than the sharp scale's 960";

    // The image pixel under each screen pixel's centre; every screen pixel must equal the
    // first one seen of its image pixel.
    std::vector<long> first(480 * 320, -1);
    int blurred = 0, pixelsOfImage = 0;
    for (int y = 0; y < h; ++y)
        for (int x = kLeft; x < kLeft + kWidth; ++x) {
            const int ix = static_cast<int>((x - kLeft + 0.5) * 480 / kWidth);
            const int iy = static_cast<int>((y + 0.5) * 320 / h);
            const unsigned long p = screen[static_cast<std::size_t>(y) * w + x];
            long& seen = first[static_cast<std::size_t>(iy) * 480 + ix];
            if (seen < 0) {
                seen = static_cast<long>(p);
                ++pixelsOfImage;
            } else if (static_cast<unsigned long>(seen) != p && blurred++ < 5) {
                ADD_FAILURE() << "screen pixel " << x << ", " << y << " differs from image pixel "
                              << ix << ", " << iy;
            }
        }
    EXPECT_EQ(480 * 320, pixelsOfImage);
    EXPECT_EQ(0, blurred);
    EXPECT_EQ(0, run.close());
    EXPECT_TRUE(noMessage(readText(run.err))) << readText(run.err);
}

TEST(DesktopRun, MSilencesAllSound) {
    PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    TempDir home;
    GameRun run(home, {});
    ASSERT_NE(0u, run.window);
    ASSERT_TRUE(titleShows(run.window));
    // Into the town, where its song loops.
    for (int i = 0; i < 10 && titleShows(run.window); ++i) {
        ASSERT_TRUE(focusWindow(run.window));
        pressKey("z");
        pause(0.5);
    }
    ASSERT_FALSE(titleShows(run.window));
    std::size_t mark = fileSize(run.wave);
    pause(1.5);
    const Loudness playing = loudnessAfter(run.wave, mark);
    EXPECT_GT(playing.samples, 1000);
    EXPECT_GT(playing.loud, playing.samples / 10) << "the song plays";

    pressKey("m");
    EXPECT_TRUE(waitForText(run.out, "sound off", 5));
    pause(0.5); // what was mixed before M
    mark = fileSize(run.wave);
    pause(1.5);
    const Loudness muted = loudnessAfter(run.wave, mark);
    EXPECT_GT(muted.samples, 1000);
    EXPECT_EQ(0, muted.loud) << "of " << muted.samples << " samples after M";
    EXPECT_TRUE(waitForText(home.file("config/tarviks-quest/settings.ini"), "mute = true", 5));

    pressKey("m");
    EXPECT_TRUE(waitForText(run.out, "sound on", 5));
    pause(0.5);
    mark = fileSize(run.wave);
    pause(1.5);
    const Loudness back = loudnessAfter(run.wave, mark);
    EXPECT_GT(back.loud, back.samples / 10) << "M again brings the sound back";
    EXPECT_EQ(0, run.close());
}
