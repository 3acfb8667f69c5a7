// The web build's SoundPrefetch: the browser gives the game no second thread, so what
// the desktop's worker does ahead happens on the main thread, as late as it can. A sound
// is read and checked when it is registered; a short one (an effect) is decoded then,
// a long one (a song) only started, which already tells whether it will decode. Before
// the first frame the songs thus cost their check and nothing more. After it the songs
// are decoded in slices of a few milliseconds between the browser's frames, in
// registration order; a song first played before its slices are done has the rest
// decoded then.
#include "SoundPrefetch.h"

#include "SoundEngine.h"
#include "TorvaFramework/Resources.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <memory>

namespace {

// As on the desktop: every effect of the game is far shorter, every song far longer.
constexpr std::size_t kLongSoundValues = std::size_t(1) << 18;
// The time one slice of song decoding may take, and the values decoded between two
// looks at the clock (about 3 ms of decoding here).
constexpr double kSliceMs = 4.0;
constexpr std::size_t kStepValues = std::size_t(1) << 14;

struct Song {
    std::string path;
    std::vector<char> bytes; // the file, which the decoding reads from
    OggDecoding decoding;
    bool decoded = false;
};

std::vector<std::string> g_paths;
bool g_ended = false;
std::vector<std::unique_ptr<Song>> g_songs; // handed out as pending, samples not taken
bool g_sliceScheduled = false;

Song* nextUndecoded() {
    for (const std::unique_ptr<Song>& song : g_songs)
        if (!song->decoded)
            return song.get();
    return nullptr;
}

void decodeSlice(void*) {
    g_sliceScheduled = false;
    const double began = emscripten_get_now();
    while (Song* song = nextUndecoded()) {
        if (!song->decoding.decodeMore(kStepValues))
            song->decoded = true;
        if (emscripten_get_now() - began >= kSliceMs)
            break;
    }
    if (nextUndecoded()) {
        g_sliceScheduled = true;
        emscripten_async_call(decodeSlice, nullptr, 0);
    }
}

} // namespace

void prefetchSounds(std::vector<std::string> paths) {
    if (g_paths.empty())
        g_paths = std::move(paths);
}

std::optional<PrefetchedSound> takePrefetchedSound(const std::string& path,
                                                   std::size_t budgetValues) {
    const auto listed = std::find(g_paths.begin(), g_paths.end(), path);
    if (g_ended || listed == g_paths.end())
        return std::nullopt;
    g_paths.erase(listed); // each result is handed out once

    PrefetchedSound result;
    std::optional<std::vector<char>> bytes = readFile(path, kMaxSoundFileBytes);
    if (!bytes)
        return result;
    auto song = std::make_unique<Song>();
    song->path = path;
    song->bytes = std::move(*bytes);
    if (!song->decoding.start(song->bytes.data(), song->bytes.size() - 1, // minus the zero
                              budgetValues, &result.refusal))
        return result;
    if (song->decoding.values() <= kLongSoundValues) {
        result.sound = song->decoding.finish();
        return result;
    }
    result.pendingValues = song->decoding.values();
    g_songs.push_back(std::move(song));
    if (!g_sliceScheduled) {
        g_sliceScheduled = true;
        emscripten_async_call(decodeSlice, nullptr, 0);
    }
    return result;
}

std::optional<DecodedSound> finishPrefetchedSound(const std::string& path) {
    for (auto it = g_songs.begin(); it != g_songs.end(); ++it) {
        if ((*it)->path != path)
            continue;
        DecodedSound sound = (*it)->decoding.finish();
        g_songs.erase(it);
        return sound;
    }
    return std::nullopt;
}

void endSoundPrefetch() {
    g_ended = true;
}
