// The web build's SoundPrefetch: the browser gives the game no second thread, so what
// the desktop's worker does ahead happens on the main thread, as late as it can. A sound
// is read and checked when it is registered; a short one (an effect) is decoded then,
// a long one (a song) only started, which already tells whether it will decode. Before
// the first frame the songs thus cost their check and nothing more. After it the songs
// are decoded in slices of a few milliseconds between the browser's frames, in
// registration order; a song first played before its slices are done has the rest
// decoded then.
#include "audio/SoundPrefetch.h"

#include "TorvaFramework/Platform.h"
#include "TorvaFramework/Resources.h"
#include "audio/SoundEngine.h"

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

// As on the desktop: every effect of the game is far shorter, every song far longer.
constexpr std::size_t kLongSoundValues = std::size_t(1) << 18;
// The time one slice of song decoding may take, and the values decoded between two
// looks at the clock (about 3 ms of decoding here).
constexpr std::chrono::milliseconds kSlice(4);
constexpr std::size_t kStepValues = std::size_t(1) << 14;

struct Song {
    std::string path;
    std::vector<char> bytes; // the file, which the decoding reads from
    OggDecoding decoding;
};

std::vector<std::string> g_paths;
bool g_ended = false;
// Handed out as pending and not yet in their buffers, in registration order.
std::vector<std::unique_ptr<Song>> g_songs;
bool g_sliceScheduled = false;

// Decodes songs for about kSlice. A song whose decoding is done goes into its OpenAL
// buffer at once (for a minute of music that conversion alone takes a good part of a
// frame), so that its first play, often the frame that closes the title, only starts it.
void decodeSlice(void*) {
    g_sliceScheduled = false;
    const auto began = std::chrono::steady_clock::now();
    while (!g_songs.empty() && std::chrono::steady_clock::now() - began < kSlice) {
        Song& song = *g_songs.front();
        if (song.decoding.decodeMore(kStepValues))
            continue;
        const std::string path = song.path;
        const DecodedSound sound = song.decoding.finish();
        g_songs.erase(g_songs.begin());
        fillwaitingbuffer(path, sound);
    }
    if (!g_songs.empty()) {
        g_sliceScheduled = true;
        Torva::callSoon(decodeSlice, nullptr);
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
        Torva::callSoon(decodeSlice, nullptr);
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
