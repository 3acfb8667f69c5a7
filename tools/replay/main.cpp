// tarvik-replay: runs the real game in a real window from a script of key events, as
// fast as the driver allows, printing the game's own trace. Used by the end-to-end tests
// and to reproduce a bug: write down the keys, run it again, look at the pictures.
//
//   cd build && ./tarvik-replay script.txt
//   cd build && ./tarvik-replay --record out.txt
//   cd build && ./tarvik-replay --flash-meter 100-189 script.txt
//
// --record starts the game as a player gets it, paced at its frame-rate limit; what is
// pressed, frame by frame, is written to out.txt with the seed and the hour once the
// window is closed. Playing that file back prints the same "replay:" lines.
// --flash-meter (repeatable) measures how the frames FIRST to LAST flash.
#include "FlashWindows.h"
#include "WindowShot.h"
#include "replay/ReplayObserver.h"
#include "replay/ReplayScript.h"
#include "replay/ScriptKeys.h"
#include "replay/UnwatchedStart.h"

#include "TorvaFramework/platform/desktop/WindowsRoot.h"
#include "audio/SoundEngine.h"
#include "game/GameClock.h"
#include "game/RandomSeed.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

struct Options {
    std::string script;   // the script to play back
    std::string recordTo; // with --record: where the recording goes
    FlashWindows flashes; // with --flash-meter: the frame ranges to measure
};

bool parseArguments(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--record") == 0 && i + 1 < argc && options.recordTo.empty())
            options.recordTo = argv[++i];
        else if (std::strcmp(argv[i], "--flash-meter") == 0 && i + 1 < argc) {
            std::string error;
            if (!options.flashes.add(argv[++i], error)) {
                std::fprintf(stderr, "tarvik-replay: %s\n", error.c_str());
                return false;
            }
        } else if (argv[i][0] != '-' && options.script.empty())
            options.script = argv[i];
        else
            return false;
    }
    // Either a script to play or a file to record to, not both.
    return options.script.empty() != options.recordTo.empty();
}

int playBack(Options& options) {
    ReplayScript script;
    std::string error;
    if (!readReplayScript(options.script, script, error)) {
        std::fprintf(stderr, "tarvik-replay: %s: %s\n", options.script.c_str(), error.c_str());
        return 2;
    }
    holdClock(script.seed, script.hour);

    WindowsRoot root;
    const auto started = std::chrono::steady_clock::now();
    // Frame 0 is start-up and the first frame, which polls no events.
    Torva::Program& program = *startUnwatched(root);

    ReplayObserver observer;
    observer.look(program, 0);
    int frame = 1;
    bool running = true;
    for (; running && frame <= script.frames; ++frame) {
        deliverScriptKeys(script, frame, program);
        running = root.frame();
        if (running)
            observer.look(program, frame);
        if (running && options.flashes.wants(frame))
            options.flashes.measure(frame, readGameImage().data(), 4);
        auto [shot, shotEnd] = script.shots.equal_range(frame);
        for (auto it = shot; it != shotEnd && running; ++it) {
            if (!writeWindowImage(it->second))
                std::fprintf(stderr, "tarvik-replay: cannot write %s\n", it->second.c_str());
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::fflush(stdout);
    std::fprintf(stderr, "tarvik-replay: %d frames in %.2f s (%.1f frames per second)\n", frame - 1,
                 seconds, (frame - 1) / seconds);
    closeaudio();
    return 0;
}

int record(const Options& options) {
    std::ofstream out(options.recordTo);
    if (!out) {
        std::fprintf(stderr, "tarvik-replay: cannot write %s\n", options.recordTo.c_str());
        return 2;
    }
    // The clock as the game would read it, held still for the run: the replay must see
    // the same seed and the same hour even when the recording runs past the full hour.
    ReplayScript script;
    script.seed = randomSeed();
    script.hour = localHour();
    holdClock(script.seed, script.hour);

    Torva::Program& program = readyGame(false);
    WindowsRoot root;
    int frame = 0;
    // The loop hands a frame's keys to the keyboard before that frame's update, the same
    // place where a replay puts the keys of its frame.
    root.keyListener = [&](int code, bool down) { script.events.insert({frame, {down, code}}); };
    root.start(&program);
    ReplayObserver observer;
    observer.look(program, 0);
    for (frame = 1; root.frame(); ++frame)
        observer.look(program, frame);
    // The frame that saw the window close ran nothing; keys in it changed nothing.
    script.frames = frame - 1;
    script.events.erase(script.events.upper_bound(script.frames), script.events.end());

    closeaudio();
    out << writeReplayScript(script);
    out.close();
    std::fflush(stdout);
    if (!out) {
        std::fprintf(stderr, "tarvik-replay: cannot write %s\n", options.recordTo.c_str());
        return 1;
    }
    std::fprintf(stderr, "tarvik-replay: recorded %d frames to %s\n", script.frames,
                 options.recordTo.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseArguments(argc, argv, options)) {
        std::fprintf(stderr, "usage: tarvik-replay [--flash-meter FIRST-LAST]... <script>\n"
                             "       tarvik-replay --record <out.txt>\n");
        return 2;
    }
    return options.recordTo.empty() ? playBack(options) : record(options);
}
