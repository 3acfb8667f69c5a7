#include "SoundStart.h"

#include "Assets.h"

#include "TorvaFramework/Platform.h"
#include "TorvaFramework/Resources.h"
#include "audio/LevelMusic.h"
#include "audio/SoundEngine.h"
#include "audio/SoundPrefetch.h"

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace {

// How far the sound start has come: loadAssets has let it begin, initaudio has run, and
// the catalogue's sounds registered so far, in its order (all of them once the sound has
// started).
bool g_begun = false;
bool g_audioOpen = false;
std::size_t g_soundsRegistered = 0;
// The time one frame's share of a spread-out sound start may take; a file's check takes
// about 4 to 8 ms in the browser, so a frame registers one to three sounds.
constexpr std::chrono::milliseconds kSoundStartSlice(8);

void registerSound(std::size_t index) {
    const CatalogueSound& sound = catalogueSound(index);
    *sound.id = addsound(resPath(sound.file));
    if (sound.volume != 0)
        setsoundvolume(*sound.id, sound.volume);
    makeVoiceSetsEndingWith(sound.id);
}

void finishSoundStart() {
    endSoundPrefetch();
    std::vector<std::pair<std::string, double>> songs;
    for (const LevelSong& song : kLevelSongs)
        songs.emplace_back(song.name, *song.id);
    setLevelSongs(std::move(songs));
}

} // namespace

void beginSoundStart() {
    g_begun = true;
    if (Torva::workersAvailable())
        continueSoundStart(true);
}

bool continueSoundStart(bool all) {
    const std::size_t count = catalogueSoundCount();
    if (g_soundsRegistered == count || !g_begun)
        return g_soundsRegistered == count; // it follows loadAssets
    const auto began = std::chrono::steady_clock::now();
    if (!g_audioOpen) {
        initaudio();
        g_audioOpen = true;
        if (!all)
            return false; // opening the browser's audio is a frame's share on its own
    }
    // The browser may still be fetching the sound files; the start goes on once they are
    // in res/, and a song asked for meanwhile starts then (setLevelSongs).
    if (!Torva::lateResourcesArrived())
        return false;
    do {
        registerSound(g_soundsRegistered++);
    } while (g_soundsRegistered < count &&
             (all || std::chrono::steady_clock::now() - began < kSoundStartSlice));
    if (g_soundsRegistered < count)
        return false;
    finishSoundStart();
    return true;
}
