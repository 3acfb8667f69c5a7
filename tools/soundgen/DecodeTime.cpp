// tarvik-sound-decodetime: how long the game's start-up spends decoding its sounds.
// It does what the sound engine does for every file (read it whole, decode it with
// stb_vorbis into 16-bit samples), several times over, and reports the fastest round,
// which is the one least disturbed by other work on the machine. Run it pinned to one
// core (taskset -c 0) to see the single-core figure.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Totals {
    std::size_t files = 0;
    std::size_t bytes = 0;
    double musicSeconds = 0.0;
    double allSeconds = 0.0;
    bool ok = true;
};

std::vector<unsigned char> readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

Totals decodeAll(const std::vector<std::string>& paths) {
    Totals totals;
    for (const std::string& path : paths) {
        const std::vector<unsigned char> bytes = readWhole(path);
        int channels = 0;
        int rate = 0;
        short* samples = nullptr;
        const int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()),
                                                    &channels, &rate, &samples);
        if (frames < 0 || rate <= 0) {
            std::fprintf(stderr, "%s: does not decode\n", path.c_str());
            totals.ok = false;
            continue;
        }
        std::free(samples);
        const double seconds = static_cast<double>(frames) / rate;
        ++totals.files;
        totals.bytes += bytes.size();
        totals.allSeconds += seconds;
        // Effects last at most a second or two; anything longer is a song.
        if (seconds > 5.0)
            totals.musicSeconds += seconds;
    }
    return totals;
}

} // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "res";
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    std::vector<std::string> paths;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".ogg")
            paths.push_back(entry.path().string());
    if (error || paths.empty()) {
        std::fprintf(stderr, "no .ogg files in %s\n", folder.c_str());
        return 1;
    }
    std::sort(paths.begin(), paths.end());

    std::vector<double> times;
    Totals totals;
    for (int round = 0; round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        totals = decodeAll(paths);
        const auto stop = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double>(stop - start).count());
    }
    std::sort(times.begin(), times.end());
    std::printf("files: %zu, %zu bytes, %.1f s of sound (%.1f s of music)\n", totals.files,
                totals.bytes, totals.allSeconds, totals.musicSeconds);
    std::printf("decode all: fastest %.3f s, median %.3f s over %d rounds\n", times.front(),
                times[times.size() / 2], rounds);
    return totals.ok ? 0 : 1;
}
