// tarvik-bench: how fast the real game starts and runs, measured under the same
// conditions as a player's run but without the frame-rate limit.
//
//   cd build && xvfb-run -a ./tarvik-bench
//
// Reports: the decode floor (reading and decoding the 39 sounds and the sheet, nothing
// else), the time from process start to the first presented frame, frames per second on
// the title and on the world screen, heap allocations per world frame with the text box
// closed, and the peak resident memory.
#include "TorvaFramework/InputHub.h"
#include "TorvaFramework/KeyCodes.h"
#include "TorvaFramework/MessageBox.h"
#include "TorvaFramework/Program.h"
#include "TorvaFramework/Resources.h"
#include "TorvaFramework/WindowsRoot.h"
#include "game/Assets.h"
#include "game/GameState.h"
#include "game/scTarvikRoom.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <sys/resource.h>
#include <unistd.h>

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

int main() {
    const double toMain = sinceProcessStart();
    setMessagePresenter([](const std::string&, const std::string&) {});
    Torva::Program& program = *getProgram();
    WindowsRoot root;
    root.start(&program);
    const double toFirstFrame = sinceProcessStart();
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

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("\n");
    std::printf("process start to main:            %.3f s\n", toMain);
    std::printf("process start to first frame:     %.3f s\n", toFirstFrame);
    std::printf("decode floor (39 sounds + sheet): %.3f s  (start-up / floor = %.2f)\n", floor,
                toFirstFrame / floor);
    std::printf("title screen:                     %.1f frames per second\n", titleFps);
    std::printf("world screen:                     %.1f frames per second\n", worldFps);
    std::printf("allocations per world frame:      %.2f (operator new, %d frames)\n",
                static_cast<double>(allocations) / kWorldFrames, kWorldFrames);
    std::printf("peak resident memory:             %.1f MiB\n", usage.ru_maxrss / 1024.0);
    return 0;
}
