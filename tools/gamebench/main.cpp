// tarvik-bench: how fast the real game starts and runs, measured under the same
// conditions as a player's run but without the frame-rate limit.
//
//   cd build && xvfb-run -a ./tarvik-bench
//   cd build && ./tarvik-roomcheck --route route.txt && xvfb-run -a ./tarvik-bench --route
//   route.txt
//
// Without options: start-up against the floor (a bare window with the game's context,
// tarvik-bench-floor, presenting one frame) and against the decode floor (reading and
// decoding the 39 sounds and the sheet), both measured in the same run; frames per second
// on the title and on the world screen, heap allocations per world frame with the text
// box closed, and the peak resident memory.
//
// --route FILE plays the checker's winning route through the real game (RouteBench.h).
#include "CpuClock.h"
#include "RouteBench.h"
#include "StartupBench.h"
#include "replay/UnwatchedStart.h"

#include "TorvaFramework/InputHub.h"
#include "TorvaFramework/KeyCodes.h"
#include "TorvaFramework/KeyboardInput.h"
#include "TorvaFramework/platform/desktop/WindowsRoot.h"
#include "game/GameState.h"
#include "game/scTarvikRoom.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kWorldFrames = 300;

double framesPerSecond(WindowsRoot& root, int frames) {
    const auto started = Clock::now();
    for (int i = 0; i < frames; ++i)
        root.frame();
    return frames / seconds(started);
}

// The title and the world screen of the running game.
struct Screens {
    double titleFps = 0;
    double worldFps = 0;
    long worldAllocations = 0; // over kWorldFrames frames
};

// Frames per second on the title, then, the game started, on the world screen with the
// text box closed. False when the game did not start.
bool measureScreens(WindowsRoot& root, Torva::Program& program, Screens& screens) {
    screens.titleFps = framesPerSecond(root, 300);
    // Z completes the typed prompt, a second Z closes it and starts the game.
    for (int i = 0; i < 2; ++i) {
        program.input->keyboard->handleKeyEvent(Torva::KeyZ, true);
        root.frame();
        program.input->keyboard->handleKeyEvent(Torva::KeyZ, false);
        root.frame();
    }
    const auto* room = dynamic_cast<scTarvikRoom*>(program.currentScene.get());
    if (!gameStarted || !room || room->boxOpen) {
        std::fprintf(stderr, "tarvik-bench: the game did not start\n");
        return false;
    }
    // A few frames to settle, then count.
    framesPerSecond(root, 30);
    const long allocationsBefore = allocationCount();
    screens.worldFps = framesPerSecond(root, kWorldFrames);
    screens.worldAllocations = allocationCount() - allocationsBefore;
    return true;
}

void printFigures(const FirstFrame& bareWindow, const FirstFrame& game, double toMain, double floor,
                  const Screens& screens) {
    std::printf("\n");
    std::printf("bare window floor (median of %d):  %.3f s, CPU %.3f s  (one clear and present, "
                "the game's context)\n",
                kStartupRuns, bareWindow.seconds, bareWindow.cpuSeconds);
    std::printf("game first frame (median of %d):   %.3f s, CPU %.3f s  (start-up / floor = %.2f, "
                "in CPU time %.2f)\n",
                kStartupRuns, game.seconds, game.cpuSeconds, game.seconds / bareWindow.seconds,
                game.cpuSeconds / bareWindow.cpuSeconds);
    std::printf("process start to main:            %.3f s\n", toMain);
    std::printf("decode floor (39 sounds + sheet): %.3f s  (start-up / decode floor = %.2f)\n",
                floor, game.seconds / floor);
    std::printf("title screen:                     %.1f frames per second\n", screens.titleFps);
    std::printf("world screen:                     %.1f frames per second\n", screens.worldFps);
    std::printf("allocations per world frame:      %.2f (operator new, %d frames)\n",
                static_cast<double>(screens.worldAllocations) / kWorldFrames, kWorldFrames);
    std::printf("peak resident memory:             %.1f MiB\n", peakMiB());
}

} // namespace

int main(int argc, char** argv) {
    const double toMain = sinceProcessStart();
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--first-frame")
        firstFrameOnly();
    if (mode == "--route" && argc == 3)
        return playRoute(argv[2]);
    if (!mode.empty()) {
        std::fprintf(stderr, "usage: tarvik-bench [--route FILE]\n");
        return 2;
    }

    FirstFrame bareWindow, game;
    if (!compareStartup(bareWindow, game))
        return 1;

    WindowsRoot root;
    Torva::Program& program = *startUnwatched(root);
    const double floor = decodeFloor();
    Screens screens;
    if (!measureScreens(root, program, screens))
        return 1;
    printFigures(bareWindow, game, toMain, floor, screens);
    return 0;
}
