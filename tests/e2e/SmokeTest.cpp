// The real executable on its own X server, driven by real key events: the window, the
// title, a step of the hero, and closing the window.
#include "GameScreen.h"
#include "TestFiles.h"
#include "XDisplay.h"
#include "replay/RouteFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <regex>
#include <thread>

namespace {

void pause(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

int number(const std::string& text, const std::string& pattern) {
    std::smatch m;
    return std::regex_search(text, m, std::regex(pattern)) ? std::atoi(m[1].str().c_str()) : -1;
}

void pressKey(const char* key, double hold) {
    sendKey(key, true);
    pause(hold);
    sendKey(key, false);
}

} // namespace

TEST(Smoke, RealWindowTakesRealKeysAndClosesCleanly) {
    // The first move of the winning route is one the hero can make from the start.
    TempDir dir;
    std::string checker;
    ASSERT_EQ(0, runCommand(std::string(TQ_ROOMCHECK) + " --route " + dir.file("route.txt") + " " +
                                TQ_BINARY_DIR,
                            &checker));
    const std::vector<std::string> moves = readRouteFile(dir.file("route.txt"));
    ASSERT_FALSE(moves.empty());
    const std::string& firstMove = moves.front();
    const std::string town = readText(std::string(TQ_BINARY_DIR) + "/res/rm_town.oel");
    const std::string tarvik = town.substr(town.find("<Tarvik"));
    const int heroX = number(tarvik, "x=\"(-?\\d+)\"");
    const int heroY = number(tarvik, "y=\"(-?\\d+)\"");
    const int roomW = number(town, "<level[^>]* width=\"(\\d+)\"") / 32;
    const int roomH = number(town, "<level[^>]* height=\"(\\d+)\"") / 32;
    ASSERT_GE(heroX, 0);
    ASSERT_GT(roomW, 0);

    PrivateDisplay display;
    ASSERT_TRUE(display.ok()) << "could not start Xvfb";
    Child game(TQ_GAME, TQ_BINARY_DIR);
    const unsigned long window = findWindowByTitle("Tarvik's Quest", 60);
    ASSERT_NE(0u, window);
    EXPECT_EQ("Tarvik's Quest", windowTitle(window));
    int width = 0, height = 0;
    ASSERT_TRUE(windowSize(window, &width, &height));
    EXPECT_EQ(960, width);
    EXPECT_EQ(640, height);

    // Start-up decodes every sound; wait for the first frames.
    for (int i = 0; i < 300 && !titleShows(window); ++i)
        pause(0.1);
    ASSERT_TRUE(titleShows(window));

    // The first Z may only complete the typed prompt; the next one closes it. Focus is
    // asked for again each time in case the window was not ready for it yet.
    for (int i = 0; i < 10 && titleShows(window); ++i) {
        ASSERT_TRUE(focusWindow(window));
        pressKey("z", 0.1);
        pause(0.5);
    }
    ASSERT_FALSE(titleShows(window)) << "Z did not leave the title";

    // The camera follows the hero (clamped to the room), so a step shows as the world
    // sliding by the camera's change while the hero's own cell follows.
    const int dx = firstMove == "Left" ? -32 : firstMove == "Right" ? 32 : 0;
    const int dy = firstMove == "Up" ? -32 : firstMove == "Down" ? 32 : 0;
    auto camera = [&](int x, int y) {
        return std::make_pair(std::min(std::max(x - 128, 0), (roomW - 9) * 32),
                              std::min(std::max(y - 128, 0), (roomH - 9) * 32));
    };
    const auto [camX0, camY0] = camera(heroX, heroY);
    const auto [camX1, camY1] = camera(heroX + dx, heroY + dy);
    const int shiftX = (camX1 - camX0) * 2;
    const int shiftY = (camY1 - camY0) * 2;
    constexpr int kView = 576;
    const std::vector<unsigned long> before = grabWindow(window, 32, 32, kView, kView);
    ASSERT_EQ(static_cast<std::size_t>(kView * kView), before.size());

    const char* key = firstMove == "Left"    ? "Left"
                      : firstMove == "Right" ? "Right"
                      : firstMove == "Up"    ? "Up"
                                             : "Down";
    pressKey(key, 0.15);
    pause(1.5); // the step, then the trail fades
    const std::vector<unsigned long> after = grabWindow(window, 32, 32, kView, kView);
    ASSERT_EQ(before.size(), after.size());

    // Lit pixels that disagree between after(x, y) and before(x + shift), over the part
    // of the view both show, leaving out the hero's cells before and after the step.
    const int heroCellX = (heroX - camX0) * 2, heroCellY = (heroY - camY0) * 2;
    const int heroNewX = (heroX + dx - camX1) * 2, heroNewY = (heroY + dy - camY1) * 2;
    auto mismatch = [&](int sx, int sy) {
        int n = 0;
        for (int y = 0; y < kView; ++y) {
            for (int x = 0; x < kView; ++x) {
                const int bx = x + sx, by = y + sy;
                if (bx < 0 || by < 0 || bx >= kView || by >= kView)
                    continue;
                const bool inHero =
                    (x >= heroNewX && x < heroNewX + 64 && y >= heroNewY && y < heroNewY + 64) ||
                    (bx >= heroCellX && bx < heroCellX + 64 && by >= heroCellY &&
                     by < heroCellY + 64);
                if (!inHero)
                    n += lit(after[y * kView + x]) != lit(before[by * kView + bx]);
            }
        }
        return n;
    };
    const int moved = mismatch(shiftX, shiftY);
    const int still = mismatch(0, 0);
    if (shiftX != 0 || shiftY != 0) {
        EXPECT_LT(moved * 2, still) << "the world did not slide with the hero's step";
    }
    // The hero's picture left its old place in the view, or stayed because the camera
    // carried it: either way its new cell holds it.
    const std::vector<unsigned long> heroNow =
        grabWindow(window, 32 + heroNewX, 32 + heroNewY, 64, 64);
    EXPECT_GT(litCount(heroNow), 100) << "no hero where it should stand";

    ASSERT_TRUE(closeWindow(window));
    EXPECT_EQ(0, game.waitForExit(20));
}
