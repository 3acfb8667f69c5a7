/*
 * Holds the game's picture and sound tables: global ids and sprite pointers that start unset, and
 * the lists that say which file or sheet name fills which global. prefetchAssets may run ahead of
 * loadAssets, which loads the one sheet texture and then cuts every sprite from it. Sounds are
 * listed here for registration elsewhere, which reads the catalogue in order and calls
 * makeVoiceSetsEndingWith to gather finished voice sets. The sprites and the sheet are owned here;
 * the globals only point to them.
 */
#include "Assets.h"

#include "GameTitle.h"

#include "rules/SheetLayout.h"
#include "rules/TalkerTypes.h"

#include "TorvaFramework/MessageBox.h"
#include "TorvaFramework/Resources.h"
#include "TorvaFramework/render/ImagePrefetch.h"
#include "TorvaFramework/render/Renderer.h"
#include "TorvaFramework/render/Sprite.h"
#include "TorvaFramework/render/Texture.h"
#include "audio/AudioDeviceAhead.h"
#include "audio/SoundPrefetch.h"

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

// Registered ids start at 0, so -1 marks a sound that has no id yet.
double snd_getcrown = -1, snd_get = -1;
// kLevelSongs and kSounds both hold the addresses of these, so an id stored through the catalogue
// is at once seen through the level table.
double song_boat = -1, song_scary = -1, song_cave = -1, song_town = -1, song_altar = -1,
       song_path = -1, song_beach = -1, song_grave = -1, song_limbo = -1, song_secret = -1;
double snd_talk1 = -1, snd_talk2 = -1, snd_talk3 = -1, snd_tweet1 = -1, snd_tweet2 = -1,
       snd_tweet3 = -1, snd_screech1 = -1, snd_screech2 = -1, snd_screech3 = -1, snd_squeak1 = -1,
       snd_squeak2 = -1, snd_squeak3 = -1, snd_human1 = -1, snd_human2 = -1, snd_human3 = -1,
       snd_yo1 = -1, snd_yo2 = -1, snd_yo3 = -1, snd_robot1 = -1, snd_robot2 = -1, snd_robot3 = -1,
       snd_noise1 = -1, snd_noise2 = -1, snd_noise3 = -1, snd_ghost1 = -1, snd_ghost2 = -1,
       snd_ghost3 = -1;

// Empty until makeVoiceSetsEndingWith fills them, so voiceSet can hand out an empty set before
// then.
std::vector<double> voice_talk, voice_tweet, voice_screech, voice_squeak, voice_human, voice_yo,
    voice_robot, voice_noise, voice_ghost;

// Borrowed from g_sheet and null until loadAssets. makeSprite copies this pointer into each
// sprite, so it has to be set before any sprite is made.
Texture* tex_sheet = nullptr;

Sprite* spr_font[3] = {};
Sprite *spr_ending = nullptr, *spr_backdrop = nullptr, *spr_sidepanel = nullptr;
Sprite *spr_tarvik = nullptr, *spr_tarvik_boat = nullptr, *spr_bird = nullptr, *spr_mouse = nullptr,
       *spr_olen = nullptr, *spr_venuz = nullptr, *spr_bat = nullptr, *spr_mermaid = nullptr,
       *spr_robot = nullptr, *spr_king = nullptr, *spr_guy = nullptr, *spr_ghost = nullptr;
Sprite *spr_key = nullptr, *spr_boat = nullptr, *spr_crown = nullptr, *spr_lock = nullptr;
// Indexed by tile id. An id the sheet has no entry for stays null, so test the pointer before
// drawing with it.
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

// Set as loadAssets begins, not as it ends; from then on prefetchAssets does nothing.
bool g_assetsLoaded = false;
// Owns every sprite makeSprite returns. Each is a separate allocation, so the raw pointers in the
// globals stay good when the vector grows.
std::vector<std::unique_ptr<Sprite>> g_sprites;
// Sprites keep a plain pointer to this texture; replacing it frees the one that sprites already
// made point to.
std::unique_ptr<Texture> g_sheet;

// Registration order fixes the ids (0..38 when every file loads).
const CatalogueSound kSounds[] = {
    {"getcrown.ogg", &snd_getcrown},
    {"get.ogg", &snd_get},
    {kLevelSongFiles[3], &song_boat},
    // The scary song is played quieter than its file.
    {kLevelSongFiles[0], &song_scary, 7000},
    {kLevelSongFiles[4], &song_cave},
    {kLevelSongFiles[5], &song_town},
    {kLevelSongFiles[6], &song_altar},
    {kLevelSongFiles[1], &song_path},
    {kLevelSongFiles[7], &song_beach},
    {kLevelSongFiles[2], &song_grave},
    {kLevelSongFiles[8], &song_limbo},
    {kLevelSongFiles[9], &song_secret},
    {"talk1.ogg", &snd_talk1},
    {"talk2.ogg", &snd_talk2},
    {"talk3.ogg", &snd_talk3},
    {"tweet1.ogg", &snd_tweet1},
    {"tweet2.ogg", &snd_tweet2},
    {"tweet3.ogg", &snd_tweet3},
    {"screech1.ogg", &snd_screech1},
    {"screech2.ogg", &snd_screech2},
    {"screech3.ogg", &snd_screech3},
    {"squeak1.ogg", &snd_squeak1},
    {"squeak2.ogg", &snd_squeak2},
    {"squeak3.ogg", &snd_squeak3},
    {"human1.ogg", &snd_human1},
    {"human2.ogg", &snd_human2},
    {"human3.ogg", &snd_human3},
    {"yo1.ogg", &snd_yo1},
    {"yo2.ogg", &snd_yo2},
    {"yo3.ogg", &snd_yo3},
    {"robot1.ogg", &snd_robot1},
    {"robot2.ogg", &snd_robot2},
    {"robot3.ogg", &snd_robot3},
    {"noise1.ogg", &snd_noise1},
    {"noise2.ogg", &snd_noise2},
    {"noise3.ogg", &snd_noise3},
    {"ghost1.ogg", &snd_ghost1},
    {"ghost2.ogg", &snd_ghost2},
    {"ghost3.ogg", &snd_ghost3},
};

// The voice sets, each of three sounds registered one after another; a set is made once
// its third sound is registered.
struct VoiceSounds {
    std::vector<double>* set;
    // Addresses rather than ids, because the ids are still -1 when this table is set up.
    const double* sounds[3];
};
const VoiceSounds kVoiceSounds[] = {
    {&voice_talk, {&snd_talk1, &snd_talk2, &snd_talk3}},
    {&voice_tweet, {&snd_tweet1, &snd_tweet2, &snd_tweet3}},
    {&voice_screech, {&snd_screech1, &snd_screech2, &snd_screech3}},
    {&voice_squeak, {&snd_squeak1, &snd_squeak2, &snd_squeak3}},
    {&voice_human, {&snd_human1, &snd_human2, &snd_human3}},
    {&voice_yo, {&snd_yo1, &snd_yo2, &snd_yo3}},
    {&voice_robot, {&snd_robot1, &snd_robot2, &snd_robot3}},
    {&voice_noise, {&snd_noise1, &snd_noise2, &snd_noise3}},
    {&voice_ghost, {&snd_ghost1, &snd_ghost2, &snd_ghost3}},
};

// The set a talker's voice number picks (rules/TalkerTypes.h); any other number talks
// plainly. The noise set has no number: the text box types it for '^'.
struct NumberedVoice {
    std::int32_t voice;
    const std::vector<double>* set;
};
const NumberedVoice kNumberedVoices[] = {
    {kTalkVoice, &voice_talk},     {kTweetVoice, &voice_tweet},   {kScreechVoice, &voice_screech},
    {kSqueakVoice, &voice_squeak}, {kHumanVoice, &voice_human},   {kRobotVoice, &voice_robot},
    {kYoVoice, &voice_yo},         {kGhostlyVoice, &voice_ghost},
};

// Needs tex_sheet in place. The lock alias at the end has to follow the loop, since spr_lock is
// null until its own entry has been cut; both pointers then share one sprite.
void cutSprites() {
    for (const SheetSprite& entry : sheetSprites()) {
        Sprite* sprite =
            makeSprite(static_cast<std::int32_t>(entry.frames.size()), entry.width, entry.height);
        for (std::size_t k = 0; k < entry.frames.size(); ++k) {
            const SheetRect& r = entry.frames[k];
            sprite->setFrameRect(static_cast<std::int32_t>(k), r.x, r.y, r.w, r.h);
        }
        // A sheet name without a slot still leaves its sprite in g_sprites, but no global reaches
        // it.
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
// Matched whole and by case against the sheet layout's names; a name that differs leaves its
// global null.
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
    // The 3 is two brackets and at least one digit: "spr_font[2]" is 8 + 3 characters. The length
    // test comes first so that the bracket lookup stays inside the name.
    if (name.size() < array.size() + 3 || name.substr(0, array.size()) != array ||
        name[array.size()] != '[' || name.back() != ']')
        return nullptr;
    int index = 0;
    // Only what lies between the brackets: for "spr_tile[12]" this starts at 9 and takes 12 - 8 -
    // 2 = 2 characters, "12".
    for (char c : name.substr(array.size() + 1, name.size() - array.size() - 2)) {
        // Stopping once index reaches count keeps a long run of digits from overflowing. With
        // count 3, "spr_font[30]" reads 3 and is refused at the 0.
        if (c < '0' || c > '9' || index >= count)
            return nullptr;
        index = index * 10 + (c - '0');
    }
    // The loop tests index only before adding a digit, so the last digit's result is checked here:
    // "spr_font[3]" gets through the loop and is refused now.
    return index < count ? &slots[index] : nullptr;
}

} // namespace

// Gives the address of the global, not the sprite, so that cutSprites can fill it; the slot may
// still hold null. The name must not be null, as strcmp reads it.
Sprite** spriteSlot(const char* name) {
    for (const NamedSprite& named : kNamedSprites) {
        if (std::strcmp(named.name, name) == 0)
            return named.slot;
    }
    if (Sprite** slot = arraySlot(name, "spr_tile", spr_tile, kTileIdCount))
        return slot;
    return arraySlot(name, "spr_font", spr_font, 3);
}

// The caller borrows the result and must not delete it. Frame rectangles are left for the caller
// to set, one for each of frameCount.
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

// Only useful before loadAssets. It takes its sound paths from the catalogue and the same sheet
// path that loadAssets opens.
void prefetchAssets() {
    if (g_assetsLoaded)
        return;
    std::vector<std::string> paths;
    for (const CatalogueSound& entry : kSounds)
        paths.push_back(resPath(entry.file));
    prefetchSounds(std::move(paths));
    prefetchImage(resPath("ostrel.png"));
    openAudioDeviceAhead();
}

void loadAssets() {
    g_assetsLoaded = true;
    beginSoundStart();

    g_sheet = std::make_unique<Texture>();
    tex_sheet = g_sheet.get();
    // Without the sheet every picture is missing; the player is told why the window stays
    // dark, and the game goes on as it would with the sheet.
    const std::string sheetPath = resPath("ostrel.png");
    // A failed load doesn't return early: the sprites are still cut, so the globals are filled
    // either way.
    if (!tex_sheet->load(sheetPath))
        showMessage("Failed to load picture:\n" + sheetPath, kGameTitle);
    endImagePrefetch();
    // Frame rectangles are sheet pixels of a 1024 x 1024 sheet whatever the image is.
    tex_sheet->uvWidth = 1024;
    tex_sheet->uvHeight = 1024;

    // Last, because each sprite takes its texture from tex_sheet as it is made.
    cutSprites();
}

std::size_t catalogueSoundCount() {
    return sizeof kSounds / sizeof kSounds[0];
}

// The index isn't checked: it must be below catalogueSoundCount(). Walking from 0 upwards gives
// the registration order.
const CatalogueSound& catalogueSound(std::size_t index) {
    return kSounds[index];
}

// Compares addresses, not id values: passing &snd_talk3 fills voice_talk, while &snd_talk1 matches
// no set and changes nothing. The catalogue lists a set's third sound after its other two, so
// going in order their ids have had their turn by then. The ids are copied, so a later change to a
// global needs another call.
void makeVoiceSetsEndingWith(const double* id) {
    for (const VoiceSounds& voice : kVoiceSounds) {
        if (voice.sounds[2] == id)
            *voice.set = {*voice.sounds[0], *voice.sounds[1], *voice.sounds[2]};
    }
}

// The list is new for each call, but its strings still belong to the tables and aren't for the
// caller to free.
std::vector<const char*> soundFiles() {
    std::vector<const char*> files;
    for (const CatalogueSound& entry : kSounds)
        files.push_back(entry.file);
    return files;
}

// Returns a reference to the global set, so a caller that keeps it sees the ids once the set is
// made.
const std::vector<double>& voiceSet(std::int32_t voice) {
    for (const NumberedVoice& numbered : kNumberedVoices) {
        if (numbered.voice == voice)
            return *numbered.set;
    }
    return voice_talk;
}
