/*
 * Measures start-up from both sides of a process boundary. compareStartup launches the floor
 * program and this same executable with --first-frame, and firstFrameOnly is what that second
 * child runs. Their stamps come back as FirstFrame values and are reduced to medians.
 * sinceProcessStart and decodeFloor instead measure inside the calling process.
 */
#include "StartupBench.h"

#include "CpuClock.h"
#include "replay/UnwatchedStart.h"

#include "TorvaFramework/Resources.h"
#include "TorvaFramework/platform/desktop/WindowsRoot.h"
#include "game/Assets.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#include <stb_image.h>
#include <stb_vorbis.h>

namespace {

// Sorts its own copy, so the caller's run order survives. An even count gives the upper middle
// value: 1, 2, 3, 4 picks index 2, which is 3.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

std::string thisProgram() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

// When the path is empty or has no slash, rfind gives npos, npos + 1 wraps to 0, and the bare name
// is returned.
std::string besideThisProgram(const std::string& name) {
    const std::string self = thisProgram();
    return self.substr(0, self.rfind('/') + 1) + name;
}

} // namespace

double sinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string field;
    // Leaves the 22nd field in `field`: the start time in clock ticks since boot. At 100 ticks a
    // second, 100020 ticks and an uptime of 1000.50 s give 0.30 s.
    for (int i = 0; i < 22 && stat >> field; ++i) {
    }
    const double startTicks = std::atof(field.c_str());
    std::ifstream uptimeFile("/proc/uptime");
    double uptime = 0;
    uptimeFile >> uptime;
    return uptime - startTicks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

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
        // The decoder allocates the samples with malloc; the pointer stays null when decoding
        // fails, which free accepts.
        std::free(samples);
    }
    int w = 0, h = 0, c = 0;
    stbi_image_free(stbi_load(resPath("ostrel.png").c_str(), &w, &h, &c, 4));
    return seconds(started);
}

void firstFrameOnly() {
    WindowsRoot root;
    startUnwatched(root);
    reportFirstFrame();
    // The parent only needs the stamp; tearing the game down would add nothing to it.
    std::fflush(nullptr);
    // _Exit runs no destructors and flushes no stdio buffers, hence the flush before it.
    std::_Exit(0);
}

bool compareStartup(FirstFrame& floorMedian, FirstFrame& gameMedian) {
    const std::string floorProgram = besideThisProgram("tarvik-bench-floor");
    std::vector<double> floors, games, floorCpus, gameCpus;
    for (int run = 0; run < kStartupRuns; ++run) {
        const FirstFrame floorRun = timeFirstFrame(floorProgram, {});
        const FirstFrame gameRun = timeFirstFrame(thisProgram(), {"--first-frame"});
        // Checked before the ratio below divides by the floor's time. On failure the caller's
        // medians stay untouched.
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
    // Wall and CPU medians are taken separately, so a pair may mix two runs.
    floorMedian = {median(floors), median(floorCpus)};
    gameMedian = {median(games), median(gameCpus)};
    return true;
}
