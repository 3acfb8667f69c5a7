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
// --route FILE plays the checker's winning route through the real game, the title to
// the ending, without the frame-rate limit: the work time of every frame (its wall time,
// as nothing sleeps; p50, p99, the maximum) and what happened in the five slowest, with
// the process's CPU time per frame beside it; then, after the restart, 20 s of the same
// route at 30 frames per second for the CPU time a frame costs.
#include "FirstFrameClock.h"
#include "FrameProfile.h"
#include "FrameWatch.h"
#include "ReplayScript.h"
#include "TorvaFramework/InputHub.h"
#include "TorvaFramework/KeyCodes.h"
#include "TorvaFramework/MessageBox.h"
#include "TorvaFramework/Program.h"
#include "TorvaFramework/Resources.h"
#include "WindowsRoot.h"
#include "game/Assets.h"
#include "game/GameClock.h"
#include "game/GameState.h"
#include "game/RandomSeed.h"
#include "game/scTarvikRoom.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <new>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#include <stb_image.h>
#include <stb_vorbis.h>

namespace {

std::atomic<long> g_allocations{0};

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// Seconds since the process started, from the kernel's start time of this process.
double sinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string field;
    for (int i = 0; i < 22 && stat >> field; ++i) {
    }
    const double startTicks = std::atof(field.c_str());
    std::ifstream uptimeFile("/proc/uptime");
    double uptime = 0;
    uptimeFile >> uptime;
    return uptime - startTicks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The least start-up can cost: every file read once and decoded, nothing else.
double decodeFloor() {
    const auto started = Clock::now();
    for (const char* name : soundFiles()) {
        std::optional<std::vector<char>> file = readFile(resPath(name));
        if (!file)
            continue;
        int channels = 0, rate = 0;
        short* samples = nullptr;
        stb_vorbis_decode_memory(reinterpret_cast<unsigned char*>(file->data()),
                                 static_cast<int>(file->size() - 1), &channels, &rate, &samples);
        std::free(samples);
    }
    int w = 0, h = 0, c = 0;
    stbi_image_free(stbi_load(resPath("ostrel.png").c_str(), &w, &h, &c, 4));
    return seconds(started);
}

void press(Torva::Program& program, int key, bool down) {
    program.input->keyboard->handleKeyEvent(key, down);
}

double framesPerSecond(WindowsRoot& root, int frames) {
    const auto started = Clock::now();
    for (int i = 0; i < frames; ++i)
        root.frame();
    return frames / seconds(started);
}

} // namespace

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr int kStartupRuns = 3;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

std::string thisProgram() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

std::string besideThisProgram(const std::string& name) {
    const std::string self = thisProgram();
    return self.substr(0, self.rfind('/') + 1) + name;
}

// The child of the start-up comparison: the game up to its first presented frame.
int firstFrameOnly() {
    setMessagePresenter([](const std::string&, const std::string&) {});
    WindowsRoot root;
    root.start(getProgram());
    reportFirstFrame();
    // The parent only needs the stamp; tearing the game down would add nothing to it.
    std::fflush(nullptr);
    std::_Exit(0);
}

// Floor and game started in turn, so that a change in the machine's load hits both.
bool compareStartup(FirstFrame& floorMedian, FirstFrame& gameMedian) {
    const std::string floorProgram = besideThisProgram("tarvik-bench-floor");
    std::vector<double> floors, games, floorCpus, gameCpus;
    for (int run = 0; run < kStartupRuns; ++run) {
        const FirstFrame floorRun = timeFirstFrame(floorProgram, {});
        const FirstFrame gameRun = timeFirstFrame(thisProgram(), {"--first-frame"});
        if (floorRun.seconds <= 0 || gameRun.seconds <= 0) {
            std::fprintf(stderr, "tarvik-bench: %s did not report its first frame\n",
                         floorRun.seconds <= 0 ? floorProgram.c_str() : "the game");
            return false;
        }
        std::printf("start-up run %d: floor %.3f s (CPU %.3f s), game %.3f s (CPU %.3f s): "
                    "%.2f x\n",
                    run + 1, floorRun.seconds, floorRun.cpuSeconds, gameRun.seconds,
                    gameRun.cpuSeconds, gameRun.seconds / floorRun.seconds);
        floors.push_back(floorRun.seconds);
        games.push_back(gameRun.seconds);
        floorCpus.push_back(floorRun.cpuSeconds);
        gameCpus.push_back(gameRun.cpuSeconds);
    }
    floorMedian = {median(floors), median(floorCpus)};
    gameMedian = {median(games), median(gameCpus)};
    return true;
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// CPU time of every thread of the process, GL driver threads included, which the
// machine's load does not inflate the way it does wall time.
double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double peakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

std::vector<std::string> readMoves(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> moves;
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            moves.push_back(line);
    return moves;
}

constexpr int kFramesPerMove = 9; // a move takes 8 frames; one more to stand still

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

void applyEvents(Torva::Program& program, const ReplayScript& script, int frame) {
    auto [first, last] = script.events.equal_range(frame);
    for (auto it = first; it != last; ++it)
        press(program, it->second.code, it->second.down);
}

int playRoute(const std::string& routeFile) {
    const std::vector<std::string> moves = readMoves(routeFile);
    for (const std::string& move : moves) {
        if (replayKey(move) < 0) {
            std::fprintf(stderr, "tarvik-bench: %s: not a move: %s\n", routeFile.c_str(),
                         move.c_str());
            return 2;
        }
    }
    if (moves.empty()) {
        std::fprintf(stderr,
                     "tarvik-bench: no moves in %s (write it with tarvik-roomcheck "
                     "--route FILE)\n",
                     routeFile.c_str());
        return 2;
    }
    // The route is found by day, and the run repeats.
    setSeedSource([] { return 5u; });
    setHourSource([] { return 12; });
    setMessagePresenter([](const std::string&, const std::string&) {});

    Torva::Program& program = *getProgram();
    WindowsRoot root;
    root.start(&program);
    program.window->setFramerateLimit(0);

    const ReplayScript script = routeScript(moves);
    FrameWatch watch;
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
    bool ended = false;
    for (int frame = 1; frame <= script.frames; ++frame) {
        applyEvents(program, script, frame);
        watch.before(program);
        const long allocationsBefore = g_allocations.load();
        const double cpuStarted = processCpuSeconds();
        const auto started = Clock::now();
        root.frame();
        const double wall = seconds(started);
        const double cpu = processCpuSeconds() - cpuStarted;
        const long allocations = g_allocations.load() - allocationsBefore;
        std::string what = watch.describe(program);
        ended = ended || gameEnding;
        // A frame that the watch finds nothing in is a steady frame; its allocations count.
        if (what.empty() && frame > 40) {
            quietAllocations += allocations;
            ++quietFrames;
            if (allocations > 0 && allocatingFrames.size() < 5)
                allocatingFrames.push_back(frame);
        }
        if (allocations > 0)
            what += (what.empty() ? "" : "; ") + std::to_string(allocations) + " allocations";
        profile.add(frame, wall, std::move(what));
        cpuProfile.add(frame, cpu, "");
    }
    if (!ended || gameEnding || !gameStarted) {
        std::fprintf(stderr, "tarvik-bench: the route did not end the game and restart it\n");
        return 1;
    }

    // After the restart, the town again: the same route at the game's own frame rate.
    constexpr int kCpuFrames = 600; // 20 s at 30 frames per second
    program.window->setFramerateLimit(30);
    ReplayScript walk;
    for (std::size_t i = 0; i < moves.size(); ++i)
        addPress(walk, 1 + static_cast<int>(i) * kFramesPerMove, replayKey(moves[i]));
    const double cpuBefore = cpuSeconds();
    const auto walkStarted = Clock::now();
    for (int frame = 1; frame <= kCpuFrames; ++frame) {
        applyEvents(program, walk, frame);
        root.frame();
    }
    const double cpu = cpuSeconds() - cpuBefore;
    const double wall = seconds(walkStarted);

    std::printf("\n");
    std::printf("route: %zu moves, %zu frames from the title to the restart\n", moves.size(),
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
                quietFrames ? static_cast<double>(quietAllocations) / quietFrames : 0.0,
                quietFrames);
    for (int frame : allocatingFrames)
        std::printf("  steady frame %d allocated\n", frame);
    std::printf("CPU time per frame at 30 fps:     %.2f ms (process, all threads; %d frames "
                "in %.1f s)\n",
                cpu / kCpuFrames * 1e3, kCpuFrames, wall);
    std::printf("peak resident memory:             %.1f MiB\n", peakMiB());
    std::fflush(stdout);
    std::_Exit(0);
}

} // namespace

int main(int argc, char** argv) {
    const double toMain = sinceProcessStart();
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--first-frame")
        return firstFrameOnly();
    if (mode == "--route" && argc == 3)
        return playRoute(argv[2]);
    if (!mode.empty()) {
        std::fprintf(stderr, "usage: tarvik-bench [--route FILE]\n");
        return 2;
    }

    FirstFrame bareWindow, game;
    if (!compareStartup(bareWindow, game))
        return 1;
    const double gameStartup = game.seconds;

    setMessagePresenter([](const std::string&, const std::string&) {});
    Torva::Program& program = *getProgram();
    WindowsRoot root;
    root.start(&program);
    program.window->setFramerateLimit(0);

    const double floor = decodeFloor();

    const double titleFps = framesPerSecond(root, 300);
    // Z completes the typed prompt, a second Z closes it and starts the game.
    for (int i = 0; i < 2; ++i) {
        press(program, Torva::KeyZ, true);
        root.frame();
        press(program, Torva::KeyZ, false);
        root.frame();
    }
    const auto* room = dynamic_cast<scTarvikRoom*>(program.currentScene.get());
    if (!gameStarted || !room || room->boxOpen) {
        std::fprintf(stderr, "tarvik-bench: the game did not start\n");
        return 1;
    }
    // A few frames to settle, then count.
    framesPerSecond(root, 30);
    const long allocationsBefore = g_allocations.load();
    constexpr int kWorldFrames = 300;
    const double worldFps = framesPerSecond(root, kWorldFrames);
    const long allocations = g_allocations.load() - allocationsBefore;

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
                floor, gameStartup / floor);
    std::printf("title screen:                     %.1f frames per second\n", titleFps);
    std::printf("world screen:                     %.1f frames per second\n", worldFps);
    std::printf("allocations per world frame:      %.2f (operator new, %d frames)\n",
                static_cast<double>(allocations) / kWorldFrames, kWorldFrames);
    std::printf("peak resident memory:             %.1f MiB\n", peakMiB());
    return 0;
}
