// The asset catalogue after start-up: sound ids and voice sets, and where every sprite
// is cut from the sheet.
#include "GameWorld.h"

#include "TorvaFramework/render/Sprite.h"
#include "TorvaFramework/render/Texture.h"
#include "audio/SoundEngine.h"
#include "game/Assets.h"
#include "rules/SheetLayout.h"

#include <AL/al.h>
#include <gtest/gtest.h>
#include <set>

namespace {

// The id is held by address, so the loop reads the catalogue variable itself and a failure shows
// what that variable holds.
struct SoundCase {
    const double* id;
    double expected;
};

// Ids count up from 0 in the order the sounds are registered. The voices follow the two effects
// and ten songs in runs of three: snd_talk1 is 12, so its set takes 12 to 14 and snd_tweet1 comes
// next at 15. A sound added in the middle shifts every later number here.
TEST(Catalogue, SoundsGetTheirIdsInRegistrationOrder) {
    GameWorld world;
    EXPECT_TRUE(world.messages.messages.empty());
    const SoundCase cases[] = {
        {&snd_getcrown, 0}, {&snd_get, 1},     {&song_boat, 2},     {&song_scary, 3},
        {&song_cave, 4},    {&song_town, 5},   {&song_altar, 6},    {&song_path, 7},
        {&song_beach, 8},   {&song_grave, 9},  {&song_limbo, 10},   {&song_secret, 11},
        {&snd_talk1, 12},   {&snd_tweet1, 15}, {&snd_screech3, 20}, {&snd_human2, 25},
        {&snd_yo1, 27},     {&snd_robot3, 32}, {&snd_noise1, 33},   {&snd_ghost3, 38},
    };
    for (const SoundCase& c : cases)
        EXPECT_EQ(*c.id, c.expected);
    // The highest id is 38 and counting starts at 0, so 39 means that no id was skipped.
    EXPECT_EQ(soundcount(), 39);

    // Starting from 0 makes a failed query show, since OpenAL then leaves the variable as it was
    // and 0 matches neither expected gain.
    ALfloat gain = 0;
    alGetSourcef(soundsource(song_scary), AL_GAIN, &gain);
    EXPECT_NEAR(gain, 0.7f, 1e-4f) << "the scary song is played quieter";
    alGetSourcef(soundsource(song_cave), AL_GAIN, &gain);
    EXPECT_NEAR(gain, 1.0f, 1e-4f);
}

struct VoiceCase {
    std::int32_t voice;
    std::vector<double> ids;
};

// Voice numbers do not follow registration order: voice 5 gives 30 to 32 and voice 6 gives 27 to
// 29. Numbers outside 0 to 7 fall back to the set of voice 0, tried here just past the end, just
// below zero and at the largest 32-bit value.
TEST(Catalogue, VoiceNumbersNameTheirSetsOfThree) {
    GameWorld world;
    const VoiceCase cases[] = {
        {0, {12, 13, 14}}, {1, {15, 16, 17}},  {2, {18, 19, 20}},          {3, {21, 22, 23}},
        {4, {24, 25, 26}}, {5, {30, 31, 32}},  {6, {27, 28, 29}},          {7, {36, 37, 38}},
        {8, {12, 13, 14}}, {-1, {12, 13, 14}}, {2147483647, {12, 13, 14}},
    };
    for (const VoiceCase& c : cases)
        EXPECT_EQ(voiceSet(c.voice), c.ids) << "voice " << c.voice;
    EXPECT_EQ(voice_noise, (std::vector<double>{33, 34, 35}));
}

// A sound that fails to load gets -1 and uses up no id, so those after it close the gap. Without
// the cave song, song_town drops from 5 to 4 and snd_talk1 from 12 to 11; without talk2 as well,
// the third talk sound drops from 14 to 12 and snd_ghost3 from 38 to 36.
TEST(Catalogue, AMissingSoundIsReportedAndLaterIdsMoveUp) {
    // This has to come before the GameWorld, whose start-up registers the sounds and so spoils the
    // check for a process where nothing has started.
    if (ranInAProcessOfItsOwn())
        return;
    GameWorld world({"cavesong.ogg", "talk2.ogg"});
    // Had a name not been there to remove, the expectations below would be about a different set
    // of files.
    ASSERT_TRUE(world.removedAll);
    ASSERT_EQ(world.messages.messages.size(), 2u);
    EXPECT_EQ(world.messages.messages[0].text, "Failed to load sound:\nres/cavesong.ogg");
    EXPECT_EQ(world.messages.messages[0].caption, "Tarvik's Quest");
    EXPECT_EQ(world.messages.messages[1].text, "Failed to load sound:\nres/talk2.ogg");
    EXPECT_EQ(song_scary, 3);
    EXPECT_EQ(song_cave, -1);
    EXPECT_EQ(song_town, 4);
    EXPECT_EQ(voice_talk, (std::vector<double>{11, -1, 12}));
    EXPECT_EQ(snd_ghost3, 36);
    EXPECT_EQ(soundcount(), 37);
}

// One frame's rectangle on the sheet, in pixels from the top left corner.
struct Cut {
    int frame;
    int x, y, w, h;
};
// The cuts are samples, not the full list of frames; they are chosen to show where a row begins,
// ends or wraps.
struct SpriteCase {
    const char* what;
    Sprite* const* sprite;
    std::uint32_t frames;
    float width, height;
    std::vector<Cut> cuts;
};

// Texture coordinates are pixels divided by 1024, so tile 43's frame 2 at x 256 has its left edge
// at 0.25. Font glyphs run 28 to a row of 16-pixel cells: frame 28 starts the second row at (0,
// 16), and frame 83 = 2 * 28 + 27 lies at (27 * 16, 2 * 16) = (432, 32).
TEST(Catalogue, SpritesAreCutFromTheSheetAsA1024Square) {
    GameWorld world;
    ASSERT_NE(tex_sheet, nullptr);
    EXPECT_EQ(tex_sheet->uvWidth, 1024u);
    EXPECT_EQ(tex_sheet->uvHeight, 1024u);
    const SpriteCase cases[] = {
        {"font 0",
         &spr_font[0],
         84,
         16,
         16,
         {{0, 0, 0, 16, 16}, {28, 0, 16, 16, 16}, {83, 432, 32, 16, 16}}},
        {"font 1", &spr_font[1], 84, 16, 16, {{0, 0, 48, 16, 16}}},
        {"font 2", &spr_font[2], 84, 16, 16, {{83, 432, 128, 16, 16}, {56, 0, 128, 16, 16}}},
        {"ending",
         &spr_ending,
         3,
         288,
         176,
         {{0, 0, 528, 288, 176}, {1, 288, 528, 288, 176}, {2, 0, 704, 288, 176}}},
        {"backdrop", &spr_backdrop, 3, 320, 320, {{0, 704, 0, 320, 320}, {2, 704, 640, 320, 320}}},
        {"side panel", &spr_sidepanel, 3, 160, 112, {{1, 544, 112, 160, 112}}},
        {"tarvik", &spr_tarvik, 3, 32, 32, {{0, 0, 144, 32, 32}, {2, 64, 144, 32, 32}}},
        {"tile 43", &spr_tile[43], 3, 32, 32, {{2, 256, 496, 32, 32}}},
        {"crown", &spr_crown, 3, 32, 32, {{1, 416, 464, 32, 32}}},
        {"lock", &spr_lock, 3, 32, 32, {{0, 288, 240, 32, 32}}},
        {"tarvik in the boat", &spr_tarvik_boat, 3, 32, 32, {{0, 384, 368, 32, 32}}},
        {"tile 16", &spr_tile[16], 3, 32, 32, {{1, 416, 432, 32, 32}}},
        {"ghost", &spr_ghost, 3, 32, 32, {{0, 96, 272, 32, 32}}},
    };
    for (const SpriteCase& c : cases) {
        const Sprite* s = *c.sprite;
        ASSERT_NE(s, nullptr) << c.what;
        EXPECT_EQ(s->frameCount, c.frames) << c.what;
        EXPECT_EQ(s->width, c.width) << c.what;
        EXPECT_EQ(s->height, c.height) << c.what;
        EXPECT_EQ(s->texture, tex_sheet) << c.what;
        EXPECT_EQ(s->x, 0);
        EXPECT_EQ(s->y, 0);
        for (const Cut& cut : c.cuts) {
            EXPECT_FLOAT_EQ(s->frameLeft[cut.frame], cut.x / 1024.0f) << c.what << " " << cut.frame;
            EXPECT_FLOAT_EQ(s->frameTop[cut.frame], cut.y / 1024.0f) << c.what << " " << cut.frame;
            EXPECT_FLOAT_EQ(s->frameWidth[cut.frame], cut.w / 1024.0f) << c.what;
            EXPECT_FLOAT_EQ(s->frameHeight[cut.frame], cut.h / 1024.0f) << c.what;
        }
    }
    EXPECT_EQ(spr_tile[32], spr_lock) << "the gate is drawn as a locked door";
    for (int id : {0, 10, 11, 12, 14})
        EXPECT_EQ(spr_tile[id], nullptr) << "tile " << id;
    // Checks both ways: each id from 1 to 43 has a sprite unless it is one of the four exceptions,
    // so a picture gained by one of those fails as well.
    for (int id = 1; id <= 43; ++id) {
        const bool pictured = id != 10 && id != 11 && id != 12 && id != 14;
        EXPECT_EQ(spr_tile[id] != nullptr, pictured) << "tile " << id;
    }
    // Every picture of the sheet's table lands in a catalogue variable of its own.
    std::set<const Sprite*> cut;
    // The set holds sprite pointers, so insert reports false when two table names lead to the same
    // sprite. As the gate shares the lock's sprite, the table can list that picture under only one
    // of those names.
    for (const SheetSprite& entry : sheetSprites()) {
        Sprite** slot = spriteSlot(entry.name);
        ASSERT_NE(slot, nullptr) << entry.name;
        EXPECT_NE(*slot, nullptr) << entry.name;
        EXPECT_TRUE(cut.insert(*slot).second) << entry.name;
    }
    // An index one past the last tile, an empty index, a fourth font and an unknown name must all
    // be refused with null.
    for (const char* name : {"spr_tile[44]", "spr_tile[]", "spr_font[3]", "spr_nothing"})
        EXPECT_EQ(spriteSlot(name), nullptr) << name;
}

TEST(Catalogue, MakeSpriteGivesASheetSpriteAtTheOrigin) {
    GameWorld world;
    Sprite* s = makeSprite(3, 32, 32);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->frameCount, 3u);
    EXPECT_EQ(s->width, 32);
    EXPECT_EQ(s->height, 32);
    EXPECT_EQ(s->x, 0);
    EXPECT_EQ(s->y, 0);
    EXPECT_EQ(s->originX, 0);
    EXPECT_EQ(s->texture, tex_sheet);
    EXPECT_TRUE(s->geometryDirty);
    // A second call with the same arguments gives a separate object, so moving one sprite leaves
    // the other alone.
    EXPECT_NE(makeSprite(3, 32, 32), s);
}

} // namespace
