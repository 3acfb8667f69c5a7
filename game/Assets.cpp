#include "Assets.h"

#include "rules/SheetLayout.h"

#include "TorvaFramework/MessageBox.h"
#include "TorvaFramework/Platform.h"
#include "TorvaFramework/Resources.h"
#include "TorvaFramework/render/ImagePrefetch.h"
#include "TorvaFramework/render/Renderer.h"
#include "TorvaFramework/render/Sprite.h"
#include "TorvaFramework/render/Texture.h"
#include "audio/AudioDeviceAhead.h"
#include "audio/LevelMusic.h"
#include "audio/SoundEngine.h"
#include "audio/SoundPrefetch.h"

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

double snd_getcrown = -1, snd_get = -1;
double song_boat = -1, song_scary = -1, song_cave = -1, song_town = -1, song_altar = -1,
       song_path = -1, song_beach = -1, song_grave = -1, song_limbo = -1, song_secret = -1;
double snd_talk1 = -1, snd_talk2 = -1, snd_talk3 = -1, snd_tweet1 = -1, snd_tweet2 = -1,
       snd_tweet3 = -1, snd_screech1 = -1, snd_screech2 = -1, snd_screech3 = -1, snd_squeak1 = -1,
       snd_squeak2 = -1, snd_squeak3 = -1, snd_human1 = -1, snd_human2 = -1, snd_human3 = -1,
       snd_yo1 = -1, snd_yo2 = -1, snd_yo3 = -1, snd_robot1 = -1, snd_robot2 = -1, snd_robot3 = -1,
       snd_noise1 = -1, snd_noise2 = -1, snd_noise3 = -1, snd_ghost1 = -1, snd_ghost2 = -1,
       snd_ghost3 = -1;

std::vector<double> voice_talk, voice_tweet, voice_screech, voice_squeak, voice_human, voice_yo,
    voice_robot, voice_noise, voice_ghost;

Texture* tex_sheet = nullptr;

Sprite* spr_font[3] = {};
Sprite *spr_ending = nullptr, *spr_backdrop = nullptr, *spr_sidepanel = nullptr;
Sprite *spr_tarvik = nullptr, *spr_tarvik_boat = nullptr, *spr_bird = nullptr, *spr_mouse = nullptr,
       *spr_olen = nullptr, *spr_venuz = nullptr, *spr_bat = nullptr, *spr_mermaid = nullptr,
       *spr_robot = nullptr, *spr_king = nullptr, *spr_guy = nullptr, *spr_ghost = nullptr;
Sprite *spr_key = nullptr, *spr_boat = nullptr, *spr_crown = nullptr, *spr_lock = nullptr;
Sprite* spr_tile[kTileIdCount] = {};

// In the order of the names.
const LevelSong kLevelSongs[kLevelSongCount] = {
    {kLevelSongNames[0], &song_scary}, {kLevelSongNames[1], &song_path},
    {kLevelSongNames[2], &song_grave}, {kLevelSongNames[3], &song_boat},
    {kLevelSongNames[4], &song_cave},  {kLevelSongNames[5], &song_town},
    {kLevelSongNames[6], &song_altar}, {kLevelSongNames[7], &song_beach},
    {kLevelSongNames[8], &song_limbo}, {kLevelSongNames[9], &song_secret},
};

namespace {

bool g_assetsLoaded = false;
std::vector<std::unique_ptr<Sprite>> g_sprites;
std::unique_ptr<Texture> g_sheet;

struct SoundEntry {
    const char* file;
    double* id;
    std::vector<double>* voiceSet; // built after the third sound of a set
};

// Registration order fixes the ids (0..38 when every file loads).
const SoundEntry kSounds[] = {
    {"getcrown.ogg", &snd_getcrown, nullptr},
    {"get.ogg", &snd_get, nullptr},
    {"boatsong.ogg", &song_boat, nullptr},
    {"scarycave.ogg", &song_scary, nullptr},
    {"cavesong.ogg", &song_cave, nullptr},
    {"townsong.ogg", &song_town, nullptr},
    {"altarsong.ogg", &song_altar, nullptr},
    {"pathsong.ogg", &song_path, nullptr},
    {"beachsong.ogg", &song_beach, nullptr},
    {"gravesong.ogg", &song_grave, nullptr},
    {"limbosong.ogg", &song_limbo, nullptr},
    {"itsasecret.ogg", &song_secret, nullptr},
    {"talk1.ogg", &snd_talk1, nullptr},
    {"talk2.ogg", &snd_talk2, nullptr},
    {"talk3.ogg", &snd_talk3, &voice_talk},
    {"tweet1.ogg", &snd_tweet1, nullptr},
    {"tweet2.ogg", &snd_tweet2, nullptr},
    {"tweet3.ogg", &snd_tweet3, &voice_tweet},
    {"screech1.ogg", &snd_screech1, nullptr},
    {"screech2.ogg", &snd_screech2, nullptr},
    {"screech3.ogg", &snd_screech3, &voice_screech},
    {"squeak1.ogg", &snd_squeak1, nullptr},
    {"squeak2.ogg", &snd_squeak2, nullptr},
    {"squeak3.ogg", &snd_squeak3, &voice_squeak},
    {"human1.ogg", &snd_human1, nullptr},
    {"human2.ogg", &snd_human2, nullptr},
    {"human3.ogg", &snd_human3, &voice_human},
    {"yo1.ogg", &snd_yo1, nullptr},
    {"yo2.ogg", &snd_yo2, nullptr},
    {"yo3.ogg", &snd_yo3, &voice_yo},
    {"robot1.ogg", &snd_robot1, nullptr},
    {"robot2.ogg", &snd_robot2, nullptr},
    {"robot3.ogg", &snd_robot3, &voice_robot},
    {"noise1.ogg", &snd_noise1, nullptr},
    {"noise2.ogg", &snd_noise2, nullptr},
    {"noise3.ogg", &snd_noise3, &voice_noise},
    {"ghost1.ogg", &snd_ghost1, nullptr},
    {"ghost2.ogg", &snd_ghost2, nullptr},
    {"ghost3.ogg", &snd_ghost3, &voice_ghost},
};

constexpr std::size_t kSoundCount = sizeof kSounds / sizeof kSounds[0];
// How far the sound start has come: initaudio has run, and the entries of kSounds
// registered so far, in table order (all of them once the sound has started).
bool g_audioOpen = false;
std::size_t g_soundsRegistered = 0;
// The time one frame's share of a spread-out sound start may take; a file's check takes
// about 4 to 8 ms in the browser, so a frame registers one to three sounds.
constexpr std::chrono::milliseconds kSoundStartSlice(8);

void registerSound(std::size_t i) {
    const SoundEntry& entry = kSounds[i];
    *entry.id = addsound(resPath(entry.file));
    if (entry.id == &song_scary)
        setsoundvolume(song_scary, 7000);
    // A voice set is the entry that closes it and the two registered before it.
    if (entry.voiceSet)
        *entry.voiceSet = {*kSounds[i - 2].id, *kSounds[i - 1].id, *entry.id};
}

void finishSoundStart() {
    endSoundPrefetch();
    std::vector<std::pair<std::string, double>> songs;
    for (const LevelSong& song : kLevelSongs)
        songs.emplace_back(song.name, *song.id);
    setLevelSongs(std::move(songs));
}

void cutSprites() {
    for (const SheetSprite& entry : sheetSprites()) {
        Sprite* sprite =
            makeSprite(static_cast<std::int32_t>(entry.frames.size()), entry.width, entry.height);
        for (std::size_t k = 0; k < entry.frames.size(); ++k) {
            const SheetRect& r = entry.frames[k];
            sprite->setFrameRect(static_cast<std::int32_t>(k), r.x, r.y, r.w, r.h);
        }
        if (Sprite** slot = spriteSlot(entry.name))
            *slot = sprite;
    }
    // The locked gate is drawn with the lock picture.
    spr_tile[32] = spr_lock;
}

// The sheet's sprites that are not one of an array.
struct NamedSprite {
    const char* name;
    Sprite** slot;
};
const NamedSprite kNamedSprites[] = {
    {"spr_ending", &spr_ending},
    {"spr_backdrop", &spr_backdrop},
    {"spr_sidepanel", &spr_sidepanel},
    {"spr_tarvik", &spr_tarvik},
    {"spr_tarvik_boat", &spr_tarvik_boat},
    {"spr_bird", &spr_bird},
    {"spr_mouse", &spr_mouse},
    {"spr_olen", &spr_olen},
    {"spr_venuz", &spr_venuz},
    {"spr_bat", &spr_bat},
    {"spr_mermaid", &spr_mermaid},
    {"spr_robot", &spr_robot},
    {"spr_king", &spr_king},
    {"spr_guy", &spr_guy},
    {"spr_ghost", &spr_ghost},
    {"spr_key", &spr_key},
    {"spr_boat", &spr_boat},
    {"spr_crown", &spr_crown},
    {"spr_lock", &spr_lock},
};

// The slot of "<array>[<index>]" when `name` is one of `array` (none when not, or
// when the index lies outside `count`).
Sprite** arraySlot(std::string_view name, std::string_view array, Sprite** slots, int count) {
    if (name.size() < array.size() + 3 || name.substr(0, array.size()) != array ||
        name[array.size()] != '[' || name.back() != ']')
        return nullptr;
    int index = 0;
    for (char c : name.substr(array.size() + 1, name.size() - array.size() - 2)) {
        if (c < '0' || c > '9' || index >= count)
            return nullptr;
        index = index * 10 + (c - '0');
    }
    return index < count ? &slots[index] : nullptr;
}

} // namespace

Sprite** spriteSlot(const char* name) {
    for (const NamedSprite& named : kNamedSprites) {
        if (std::strcmp(named.name, name) == 0)
            return named.slot;
    }
    if (Sprite** slot = arraySlot(name, "spr_tile", spr_tile, kTileIdCount))
        return slot;
    return arraySlot(name, "spr_font", spr_font, 3);
}

Sprite* makeSprite(std::int32_t frameCount, std::int32_t width, std::int32_t height) {
    auto sprite = std::make_unique<Sprite>(theRenderer);
    sprite->x = 0;
    sprite->y = 0;
    sprite->texture = tex_sheet;
    sprite->geometryDirty = true;
    sprite->width = static_cast<float>(width);
    sprite->height = static_cast<float>(height);
    sprite->originX = 0;
    sprite->originY = 0;
    sprite->setFrameCount(static_cast<std::uint32_t>(frameCount));
    g_sprites.push_back(std::move(sprite));
    return g_sprites.back().get();
}

void prefetchAssets() {
    if (g_assetsLoaded)
        return;
    std::vector<std::string> paths;
    for (const SoundEntry& entry : kSounds)
        paths.push_back(resPath(entry.file));
    prefetchSounds(std::move(paths));
    prefetchImage(resPath("ostrel.png"));
    openAudioDeviceAhead();
}

void loadAssets() {
    g_assetsLoaded = true;
    // Where the sounds were read and decoded ahead on a worker, they are registered here,
    // before the first frame. The browser has no worker to do that ahead, and it lets no
    // sound out before the player's first key or tap anyway: there the first frame comes
    // first, and the sounds follow in the frames after it (continueSoundStart).
    if (Torva::workersAvailable())
        continueSoundStart(true);

    g_sheet = std::make_unique<Texture>();
    tex_sheet = g_sheet.get();
    // Without the sheet every picture is missing; the player is told why the window stays
    // dark, and the game goes on as it would with the sheet.
    const std::string sheetPath = resPath("ostrel.png");
    if (!tex_sheet->load(sheetPath))
        showMessage("Failed to load picture:\n" + sheetPath, "Tarvik's Quest");
    endImagePrefetch();
    // Frame rectangles are sheet pixels of a 1024 x 1024 sheet whatever the image is.
    tex_sheet->uvWidth = 1024;
    tex_sheet->uvHeight = 1024;

    cutSprites();
}

bool continueSoundStart(bool all) {
    if (g_soundsRegistered == kSoundCount || !g_assetsLoaded)
        return g_soundsRegistered == kSoundCount; // it follows loadAssets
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
    } while (g_soundsRegistered < kSoundCount &&
             (all || std::chrono::steady_clock::now() - began < kSoundStartSlice));
    if (g_soundsRegistered < kSoundCount)
        return false;
    finishSoundStart();
    return true;
}

std::vector<const char*> soundFiles() {
    std::vector<const char*> files;
    for (const SoundEntry& entry : kSounds)
        files.push_back(entry.file);
    return files;
}

const std::vector<double>& voiceSet(std::int32_t voice) {
    switch (voice) {
    case 1:
        return voice_tweet;
    case 2:
        return voice_screech;
    case 3:
        return voice_squeak;
    case 4:
        return voice_human;
    case 5:
        return voice_robot;
    case 6:
        return voice_yo;
    case 7:
        return voice_ghost;
    default:
        return voice_talk;
    }
}
