// tarvik-soak: a long run of the real game for memory figures, not a test. It plays a
// random but legal script (arrows held for a while, Z pressed now and then, from a seed)
// through the same loop as the replay runner, without the frame-rate limit, and
// reports resident memory after start-up, after 5 minutes of game time and at the end.
//
//   cd build && xvfb-run -a ./tarvik-soak [minutes of game time, default 60] [seed] >/dev/null
//   cd build && ./tarvik-soak --write soak.txt [minutes] [seed]   (the script, for tarvik-replay)
#include "replay/ReplayScript.h"
#include "replay/ScriptKeys.h"
#include "replay/UnwatchedStart.h"

#include "TorvaFramework/KeyCodes.h"
#include "TorvaFramework/platform/desktop/WindowsRoot.h"
#include "game/scTarvikRoom.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <unistd.h>

namespace {

constexpr int kFramesPerMinute = 30 * 60;

// Arrows held for a quarter to two seconds, Z pressed between them: the keys a player
// uses, always let go again, so every event is one a keyboard can send.
ReplayScript makeSoakScript(int frames, unsigned seed) {
    ReplayScript script;
    script.frames = frames;
    script.seed = seed;
    script.hour = 22; // ghosts walk: every talker is there
    std::mt19937 random(seed);
    const int arrows[] = {Torva::KeyLeft, Torva::KeyUp, Torva::KeyRight, Torva::KeyDown};
    for (int frame = 10; frame + 70 < frames;) {
        if (random() % 3 == 0) {
            script.events.insert({frame, {true, Torva::KeyZ}});
            script.events.insert({frame + 1, {false, Torva::KeyZ}});
            frame += 2 + static_cast<int>(random() % 8);
        } else {
            const int key = arrows[random() % 4];
            const int held = 8 + static_cast<int>(random() % 56);
            script.events.insert({frame, {true, key}});
            script.events.insert({frame + held, {false, key}});
            frame += held + 1;
        }
    }
    return script;
}

long residentKilobytes() {
    long pages = 0;
    long resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void report(const char* when, int frame, std::chrono::steady_clock::time_point started) {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::fprintf(stderr,
                 "tarvik-soak: %-22s frame %7d (%5.1f min of game time, %6.1f s): %ld KB "
                 "resident\n",
                 when, frame, frame / double(kFramesPerMinute), seconds, residentKilobytes());
}

int soak(const ReplayScript& script) {
    holdClock(script.seed, script.hour);

    WindowsRoot root;
    const auto started = std::chrono::steady_clock::now();
    Torva::Program& program = *startUnwatched(root);
    std::fflush(stdout);
    report("after start-up", 0, started);

    // Which rooms the walk reached, so the figures can be read against what was loaded.
    const Torva::Scene* lastScene = program.currentScene.get();
    int roomsEntered = 0;
    std::set<std::string> roomNames;
    int frame = 1;
    for (bool running = true; running && frame <= script.frames; ++frame) {
        deliverScriptKeys(script, frame, program);
        running = root.frame();
        if (program.currentScene.get() != lastScene) {
            lastScene = program.currentScene.get();
            ++roomsEntered;
            if (const auto* room = dynamic_cast<const scTarvikRoom*>(lastScene))
                roomNames.insert(room->name);
        }
        if (frame == 5 * kFramesPerMinute) {
            std::fflush(stdout);
            report("after 5 minutes", frame, started);
        } else if (frame % (10 * kFramesPerMinute) == 0 && frame < script.frames) {
            std::fflush(stdout);
            report("", frame, started);
        }
    }
    std::fflush(stdout);
    report("at the end", frame - 1, started);
    std::string names;
    for (const std::string& name : roomNames)
        names += " " + name;
    std::fprintf(stderr, "tarvik-soak: %d rooms entered, %zu different:%s\n", roomsEntered,
                 roomNames.size(), names.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    int arg = 1;
    const char* writeTo = nullptr;
    if (arg + 1 < argc && std::strcmp(argv[arg], "--write") == 0) {
        writeTo = argv[arg + 1];
        arg += 2;
    }
    const int minutes = arg < argc ? std::atoi(argv[arg++]) : 60;
    const unsigned seed = arg < argc ? static_cast<unsigned>(std::atol(argv[arg++])) : 1;
    if (minutes <= 0 || arg != argc) {
        std::fprintf(stderr, "usage: tarvik-soak [--write script.txt] [minutes] [seed]\n");
        return 2;
    }
    const ReplayScript script = makeSoakScript(minutes * kFramesPerMinute, seed);
    if (writeTo) {
        std::ofstream out(writeTo);
        out << writeReplayScript(script);
        return out ? 0 : 1;
    }
    return soak(script);
}
