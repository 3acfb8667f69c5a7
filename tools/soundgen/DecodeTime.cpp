// tarvik-sound-decodetime: how long the game's start-up spends decoding its sounds.
// It does what the sound engine does for every file (read it whole, decode it with
// stb_vorbis into 16-bit samples) several times over, and reports the fastest round,
// which is the one least disturbed by other work on the machine. Run it pinned to one
// core (taskset -c 0) to see the single-core figure.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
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

// The sound engine's path: open the file from memory, size the buffer from the stream
// length, fill it with interleaved 16-bit samples.
int decodeLikeTheGame(const std::vector<unsigned char>& bytes, int& rate) {
    int error = 0;
    stb_vorbis* decoder =
        stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
    if (!decoder)
        return -1;
    const stb_vorbis_info info = stb_vorbis_get_info(decoder);
    const unsigned int length = stb_vorbis_stream_length_in_samples(decoder);
    std::vector<short> samples(static_cast<std::size_t>(info.channels) * length);
    std::size_t filled = 0;
    while (filled < samples.size()) {
        const int frames = stb_vorbis_get_samples_short_interleaved(
            decoder, info.channels, samples.data() + filled,
            static_cast<int>(samples.size() - filled));
        if (frames <= 0)
            break;
        filled += static_cast<std::size_t>(frames) * static_cast<std::size_t>(info.channels);
    }
    stb_vorbis_close(decoder);
    rate = static_cast<int>(info.sample_rate);
    return info.channels > 0 ? static_cast<int>(filled / static_cast<std::size_t>(info.channels))
                             : -1;
}

Totals decodeAll(const std::vector<std::string>& paths) {
    Totals totals;
    for (const std::string& path : paths) {
        const std::vector<unsigned char> bytes = readWhole(path);
        int rate = 0;
        const int frames = decodeLikeTheGame(bytes, rate);
        if (frames <= 0 || rate <= 0) {
            std::fprintf(stderr, "%s: does not decode\n", path.c_str());
            totals.ok = false;
            continue;
        }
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

    // Wall time is what a player waits; processor time is the same work without the
    // waits for a core that a busy machine adds.
    std::vector<double> times;
    std::vector<double> cpuTimes;
    Totals totals;
    for (int round = 0; round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        const std::clock_t cpuStart = std::clock();
        totals = decodeAll(paths);
        cpuTimes.push_back(double(std::clock() - cpuStart) / CLOCKS_PER_SEC);
        const auto stop = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double>(stop - start).count());
    }
    std::sort(times.begin(), times.end());
    std::sort(cpuTimes.begin(), cpuTimes.end());
    std::printf("files: %zu, %zu bytes, %.1f s of sound (%.1f s of music)\n", totals.files,
                totals.bytes, totals.allSeconds, totals.musicSeconds);
    std::printf("decode all: fastest %.3f s, median %.3f s over %d rounds (processor time: "
                "fastest %.3f s, median %.3f s)\n",
                times.front(), times[times.size() / 2], rounds, cpuTimes.front(),
                cpuTimes[cpuTimes.size() / 2]);
    return totals.ok ? 0 : 1;
}
