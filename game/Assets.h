#pragma once

#include "SoundStart.h" // loadAssets begins the sound start, the program goes on with it
#include "rules/Songs.h"
#include "rules/TileTable.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Sprite;
class Texture;

// The asset catalogue: every sound and picture of the game, loaded once at start-up
// and never replaced. Sound ids are -1 for a file that failed to load.

extern double snd_getcrown, snd_get;
extern double song_boat, song_scary, song_cave, song_town, song_altar, song_path, song_beach,
    song_grave, song_limbo, song_secret;
extern double snd_talk1, snd_talk2, snd_talk3, snd_tweet1, snd_tweet2, snd_tweet3, snd_screech1,
    snd_screech2, snd_screech3, snd_squeak1, snd_squeak2, snd_squeak3, snd_human1, snd_human2,
    snd_human3, snd_yo1, snd_yo2, snd_yo3, snd_robot1, snd_robot2, snd_robot3, snd_noise1,
    snd_noise2, snd_noise3, snd_ghost1, snd_ghost2, snd_ghost3;

// Conversation sounds, three per voice; one member is picked per typed character.
extern std::vector<double> voice_talk, voice_tweet, voice_screech, voice_squeak, voice_human,
    voice_yo, voice_robot, voice_noise, voice_ghost;

// The songs a room (or the game) can ask the level music for, by name.
struct LevelSong {
    const char* name;
    const double* id;
};
extern const LevelSong kLevelSongs[kLevelSongCount];

extern Texture* tex_sheet;

extern Sprite* spr_font[3];
extern Sprite *spr_ending, *spr_backdrop, *spr_sidepanel;
extern Sprite *spr_tarvik, *spr_tarvik_boat, *spr_bird, *spr_mouse, *spr_olen, *spr_venuz, *spr_bat,
    *spr_mermaid, *spr_robot, *spr_king, *spr_guy, *spr_ghost;
extern Sprite *spr_key, *spr_boat, *spr_crown, *spr_lock;
// Indexed by tile id; ids without a picture (0, 10, 11, 12, 14) hold none.
extern Sprite* spr_tile[kTileIdCount];

// The work started ahead, so that it runs while the window and its GL context are being
// made: every sound read and decoded, the sheet decoded and the sound device opened, on
// worker threads where the platform has them. Whoever owns the process calls it just
// before the root starts; loadAssets takes the results in its own order, or does the work
// itself where nothing was started. Does nothing once loadAssets has run.
void prefetchAssets();

// Begins the sound start (SoundStart.h), which on the desktop registers every sound
// here, then loads the sheet and cuts every sprite. Needs megashader and theRenderer.
void loadAssets();

// One sound of the catalogue: its file in res/, the variable that holds its id, and the
// volume it is played at (setsoundvolume's scale; 0 for the file's own).
struct CatalogueSound {
    const char* file;
    double* id;
    int volume = 0;
};

// The catalogue's sounds in registration order, which fixes the ids (0..38 when every
// file loads).
std::size_t catalogueSoundCount();
const CatalogueSound& catalogueSound(std::size_t index);

// Makes every voice set whose third sound has its id in `id` (a set is three sounds
// registered one after another); the sound start calls it as each sound is registered.
void makeVoiceSetsEndingWith(const double* id);

// The sound files the catalogue registers, in registration order.
std::vector<const char*> soundFiles();

// A sprite of the sheet at (0, 0) with `frameCount` frames of width x height; the
// catalogue owns it. Each frame still needs its rectangle.
Sprite* makeSprite(std::int32_t frameCount, std::int32_t width, std::int32_t height);

// The catalogue's sprite variable of a sheet name ("spr_tile[37]", "spr_font[1]"); none
// for a name the catalogue has no variable for.
Sprite** spriteSlot(const char* name);

// The voice set for a talker's voice number (0..7; anything else talks plainly).
const std::vector<double>& voiceSet(std::int32_t voice);
