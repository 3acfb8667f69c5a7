#include "RouteBench.h"

#include "CpuClock.h"
#include "FrameProfile.h"
#include "FrameWatch.h"
#include "replay/ReplayScript.h"
#include "replay/RouteFile.h"
#include "replay/ScriptKeys.h"
#include "replay/UnwatchedStart.h"

#include "TorvaFramework/KeyCodes.h"
#include "TorvaFramework/platform/desktop/WindowsRoot.h"
#include "game/GameState.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kFramesPerMove = 9; // a move takes 8 frames; one more to stand still
constexpr int kCpuFrames = 600;   // 20 s at 30 frames per second

void addPress(ReplayScript& script, int frame, int key) {
    script.events.insert({frame, {true, key}});
    script.events.insert({frame + 1, {false, key}});
}

// The title, the route and the farewell, as the replay runner would play them: Z at 20
// completes the typed prompt, Z at 30 starts; the moves from frame 40; then Z presses
// enough to complete and close the three farewell phrases. Frames are counted from 1.
ReplayScript routeScript(const std::vector<std::string>& moves) {
    ReplayScript script;
    addPress(script, 20, Torva::KeyZ);
    addPress(script, 30, Torva::KeyZ);
    int frame = 40;
    for (const std::string& move : moves) {
        addPress(script, frame, replayKey(move));
        frame += kFramesPerMove;
    }
    const int farewell = frame + 50;
    for (int k = 0; k < 12; ++k)
        addPress(script, farewell + 12 * k, Torva::KeyZ);
    script.frames = farewell + 12 * 12 + 40;
    return script;
}

// The moves of the route file; false, having said why, when it has none or a line that
// is no move.
bool readMoves(const std::string& routeFile, std::vector<std::string>& moves) {
    moves = readRouteFile(routeFile);
    for (const std::string& move : moves) {
        if (replayKey(move) < 0) {
            std::fprintf(stderr, "tarvik-bench: %s: not a move: %s\n", routeFile.c_str(),
                         move.c_str());
            return false;
        }
    }
    if (moves.empty()) {
        std::fprintf(stderr,
                     "tarvik-bench: no moves in %s (write it with tarvik-roomcheck "
                     "--route FILE)\n",
                     routeFile.c_str());
        return false;
    }
    return true;
}

// The run from the title to the restart, frame by frame.
struct RouteRun {
    // Without the frame-rate limit a frame never sleeps: its wall time is its work, what
    // the player waits for. The process's CPU time is given beside it; it adds up the GL
    // driver's rendering threads and the sound threads, which run at the same time as the
    // main thread and one another (and a frame's share of the songs decoding behind the
    // title shows in it), but a busy machine does not inflate it.
    FrameProfile profile;    // wall time: the frame's work
    FrameProfile cpuProfile; // CPU time of the whole process, all threads
    std::vector<int> allocatingFrames;
    long quietAllocations = 0;
    int quietFrames = 0;
    bool ended = false; // the ending was reached
};

// One frame of the route, measured and described.
void profileFrame(WindowsRoot& root, Torva::Program& program, const ReplayScript& script, int frame,
                  FrameWatch& watch, RouteRun& run) {
    deliverScriptKeys(script, frame, program);
    watch.before(program);
    const long allocationsBefore = allocationCount();
    const double cpuStarted = processCpuSeconds();
    const auto started = Clock::now();
    root.frame();
    const double wall = seconds(started);
    const double cpu = processCpuSeconds() - cpuStarted;
    const long allocations = allocationCount() - allocationsBefore;
    std::string what = watch.describe(program);
    run.ended = run.ended || gameEnding;
    // A frame that the watch finds nothing in is a steady frame; its allocations count.
    if (what.empty() && frame > 40) {
        run.quietAllocations += allocations;
        ++run.quietFrames;
        if (allocations > 0 && run.allocatingFrames.size() < 5)
            run.allocatingFrames.push_back(frame);
    }
    if (allocations > 0)
        what += (what.empty() ? "" : "; ") + std::to_string(allocations) + " allocations";
    run.profile.add(frame, wall, std::move(what));
    run.cpuProfile.add(frame, cpu, "");
}

// The CPU time and the wall time of kCpuFrames frames of the route at the game's own
// frame rate, from where the game is.
struct CpuWalk {
    double cpu = 0;
    double wall = 0;
};

CpuWalk walkAtGameRate(WindowsRoot& root, Torva::Program& program,
                       const std::vector<std::string>& moves) {
    program.window->setFramerateLimit(30);
    ReplayScript walk;
    for (std::size_t i = 0; i < moves.size(); ++i)
        addPress(walk, 1 + static_cast<int>(i) * kFramesPerMove, replayKey(moves[i]));
    const double cpuBefore = cpuSeconds();
    const auto walkStarted = Clock::now();
    for (int frame = 1; frame <= kCpuFrames; ++frame) {
        deliverScriptKeys(walk, frame, program);
        root.frame();
    }
    return {cpuSeconds() - cpuBefore, seconds(walkStarted)};
}

void printRoute(std::size_t moves, const RouteRun& run, const CpuWalk& walk) {
    const FrameProfile& profile = run.profile;
    const FrameProfile& cpuProfile = run.cpuProfile;
    std::printf("\n");
    std::printf("route: %zu moves, %zu frames from the title to the restart\n", moves,
                profile.count());
    std::printf("frame work (wall time):           p50 %.2f ms, p99 %.2f ms, max %.2f ms\n",
                profile.percentile(0.50) * 1e3, profile.percentile(0.99) * 1e3,
                profile.worst() * 1e3);
    std::printf("frame CPU time (all threads):     p50 %.2f ms, p99 %.2f ms, max %.2f ms\n",
                cpuProfile.percentile(0.50) * 1e3, cpuProfile.percentile(0.99) * 1e3,
                cpuProfile.worst() * 1e3);
    std::printf("frames over 33 ms of work:        %zu\n", profile.over(0.033));
    std::printf("slowest frames (work):\n");
    for (const FrameProfile::Frame& f : profile.slowest(5))
        std::printf("  frame %5d  %7.2f ms  %s\n", f.number, f.seconds * 1e3,
                    f.what.empty() ? "(nothing noticed)" : f.what.c_str());
    std::printf("allocations per steady frame:     %.2f (operator new, %d frames)\n",
                run.quietFrames ? static_cast<double>(run.quietAllocations) / run.quietFrames : 0.0,
                run.quietFrames);
    for (int frame : run.allocatingFrames)
        std::printf("  steady frame %d allocated\n", frame);
    std::printf("CPU time per frame at 30 fps:     %.2f ms (process, all threads; %d frames "
                "in %.1f s)\n",
                walk.cpu / kCpuFrames * 1e3, kCpuFrames, walk.wall);
    std::printf("peak resident memory:             %.1f MiB\n", peakMiB());
}

} // namespace

int playRoute(const std::string& routeFile) {
    std::vector<std::string> moves;
    if (!readMoves(routeFile, moves))
        return 2;
    // The route is found by day, and the run repeats.
    holdClock(5, 12);
    WindowsRoot root;
    Torva::Program& program = *startUnwatched(root);

    const ReplayScript script = routeScript(moves);
    FrameWatch watch;
    RouteRun run;
    for (int frame = 1; frame <= script.frames; ++frame)
        profileFrame(root, program, script, frame, watch, run);
    if (!run.ended || gameEnding || !gameStarted) {
        std::fprintf(stderr, "tarvik-bench: the route did not end the game and restart it\n");
        return 1;
    }
    // After the restart, the town again: the same route at the game's own frame rate.
    const CpuWalk walk = walkAtGameRate(root, program, moves);
    printRoute(moves.size(), run, walk);
    std::fflush(stdout);
    std::_Exit(0);
}
