// Rooms read from their files: sizes, song, doors, talkers, items, tiles and the player.
#include "GameWorld.h"

#include "audio/LevelMusic.h"
#include "game/Assets.h"
#include "game/GameState.h"
#include "game/TalkingEntity.h"
#include "game/obj_door.h"
#include "game/obj_tarvik.h"
#include "game/scTarvikRoom.h"

#include <gtest/gtest.h>

namespace {

// Every test starts with a fresh game world, loads a fixture room or one it has just written
// through loadRoom, and then checks the room's fields or the text the loader printed. The world is
// a member, so it is complete before SetUp runs. The flags and the current song are globals that
// loading reads or sets, so a test has to set them before it calls loadRoom.
class Loader : public ::testing::Test {
  protected:
    void SetUp() override { gameStarted = true; }
    GameWorld world;
};

// Returns the first entity with this type name and pixel x, or null when none matches or the match
// is not a T, because the type name is only text and proves no class. The room still owns the
// entity, so the pointer must not outlive it.
template <typename T> T* findByX(scTarvikRoom& room, const std::string& typeName, std::int32_t x) {
    for (auto& e : room.entities)
        if (e->typeName == typeName && e->x == x)
            return dynamic_cast<T*>(e.get());
    return nullptr;
}

struct SizeCase {
    const char* width;
    const char* height;
    std::int32_t widthTiles, heightTiles;
};

// The leading number is read, divided by 32 with the fraction dropped towards zero, and capped at
// 1024: 100 gives 3, -40 gives -1 (not -2), "64px" gives 2, "abc" gives 0, and 40000, which would
// be 1250 cells, gives 1024.
TEST_F(Loader, RoomSizeIsWholeCellsOfThePixelSize) {
    const SizeCase cases[] = {
        {"100", "64", 3, 2},
        {"-40", "31", -1, 0},
        {"320", "320", 10, 10},
        {"  96", "+64", 3, 2},
        {"64px", "abc", 2, 0},
        {"32768", "40000", 1024, 1024},
        {"99999999", "2147483647", 1024, 1024},
    };
    for (const SizeCase& c : cases) {
        world.dir.writeRoom("test_size", std::string("<level width=\"") + c.width + "\" height=\"" +
                                             c.height + "\"><Entities/><Tiles/></level>");
        auto room = loadRoom("test_size");
        EXPECT_EQ(room->widthTiles, c.widthTiles) << c.width;
        EXPECT_EQ(room->heightTiles, c.heightTiles) << c.height;
    }
    // Even a size that is negative, huge or no number at all loads without a message box.
    EXPECT_TRUE(world.messages.messages.empty());
}

TEST_F(Loader, SongIsTheLevelsSongOrNoneAndStartsOnlyOnceTheGameHasStarted) {
    // The title screen case has to come first: it expects the global song name to be still empty,
    // and the later loads fill it.
    gameStarted = false;
    std::string trace = traceOf([] { loadRoom("test_items"); });
    EXPECT_EQ(currentSongName, "") << "the title screen keeps the music off";
    EXPECT_EQ(countOf(trace, "has song!\n"), 1);

    gameStarted = true;
    auto room = loadRoom("test_items");
    EXPECT_EQ(room->song, "cavesong");
    EXPECT_EQ(currentSongName, "cavesong");

    // The old room is still alive while the new one loads, since the assignment drops it only
    // after loadRoom returns. A level without a song also replaces the current song name, with
    // "none".
    trace = traceOf([&] { room = loadRoom("test_nosong"); });
    EXPECT_EQ(room->song, "none");
    EXPECT_EQ(currentSongName, "none");
    EXPECT_EQ(countOf(trace, "has song!"), 0);
}

struct LockCase {
    const char* door;
    bool locked;
};

TEST_F(Loader, DoorIsLockedOnlyWhenLockedBeginsWithT) {
    std::string trace;
    std::unique_ptr<scTarvikRoom> room;
    trace = traceOf([&] { room = loadRoom("test_locks"); });
    const LockCase cases[] = {
        {"true", true}, {"True", true}, {"TRUE", true},   {"T", true},       {"false", false},
        {"yes", false}, {"1", false},   {"empty", false}, {"absent", false},
    };
    int doors = 0;
    // Each door in the fixture is named after its case, so a door is found by name and not by its
    // place in the list.
    for (const LockCase& c : cases) {
        const obj_door* found = nullptr;
        for (auto& e : room->entities)
            if (auto* d = dynamic_cast<obj_door*>(e.get()); d && d->name == c.door)
                found = d;
        ASSERT_NE(found, nullptr) << c.door;
        EXPECT_EQ(found->locked, c.locked) << c.door;
        EXPECT_EQ(found->typeName, "door");
        EXPECT_EQ(found->destRoom, "test_nowhere");
        EXPECT_EQ(found->destDoor, "a");
        EXPECT_EQ(found->widthTiles, 1);
        ++doors;
    }
    EXPECT_EQ(doors, 9);
    EXPECT_EQ(countOf(trace, "PTOOAOTLAT\n"), 9);
    // One less than the nine doors, as the "absent" door has no such attribute while the "empty"
    // one does. The four locked lines belong to true, True, TRUE and T; neither search text
    // contains the other, so the two counts stay independent.
    EXPECT_EQ(countOf(trace, "HAS LOCKED"), 8);
    EXPECT_EQ(countOf(trace, "IS LOCKED"), 4);
}

struct TypeCase {
    const char* phrase; // the talker's only phrase names its case
    // Points at the catalogue's variable and not at the sprite, so that null here means "no sprite
    // expected" and can be told from a catalogue entry that was never made.
    Sprite* const* sprite;
    std::int32_t voice;
};

// A voice does not imply a sprite: "computer" and "vat" speak with the voices of the robot and the
// bat but have no picture. An unknown, miscased or missing type gives no sprite and voice 0.
TEST_F(Loader, TalkerTypeChoosesSpriteAndVoiceByExactName) {
    auto room = loadRoom("test_talkers");
    const TypeCase cases[] = {
        {"bird", &spr_bird, 1},   {"mouse", &spr_mouse, 3},     {"talker", nullptr, 0},
        {"empty", nullptr, 0},    {"olen", &spr_olen, 4},       {"venuz", &spr_venuz, 6},
        {"bat", &spr_bat, 2},     {"mermaid", &spr_mermaid, 0}, {"robot", &spr_robot, 5},
        {"computer", nullptr, 5}, {"king", &spr_king, 0},       {"guy", &spr_guy, 0},
        {"vat", nullptr, 2},      {"ghost", &spr_ghost, 7},     {"Bird", nullptr, 0},
        {"dragon", nullptr, 0},   {"bird-space", nullptr, 0},   {"no-type", nullptr, 0},
    };
    // The one extra entity is the player, which comes after the talkers, so index i is both the
    // case and the talker's column.
    ASSERT_EQ(room->entities.size(), std::size(cases) + 1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const TypeCase& c = cases[i];
        auto* talker = dynamic_cast<TalkingEntity*>(room->entities[i].get());
        ASSERT_NE(talker, nullptr) << c.phrase;
        ASSERT_EQ(talker->phrases, std::vector<std::string>{c.phrase});
        EXPECT_EQ(talker->sprite, c.sprite ? *c.sprite : nullptr) << c.phrase;
        if (c.sprite) {
            EXPECT_NE(*c.sprite, nullptr) << "the catalogue made " << c.phrase;
        }
        EXPECT_EQ(talker->voice, c.voice) << c.phrase;
        EXPECT_EQ(talker->typeName, "talker");
        EXPECT_EQ(talker->x, static_cast<std::int32_t>(32 * i));
    }
}

// Talkers are told apart by x because several of them end up with no phrase that could name them.
struct PhraseCase {
    std::int32_t x;
    std::vector<std::string> phrases;
};

TEST_F(Loader, PhrasesAreTheIndexedAttributesUpToTheCount) {
    std::unique_ptr<scTarvikRoom> room;
    const std::string trace = traceOf([&] { room = loadRoom("test_phrases"); });
    const PhraseCase cases[] = {
        {0, {"first", "second"}}, // phrase2 is there but not counted
        {32, {"a", "c"}},         // the missing phrase1 is skipped
        {64, {}},                 // a count of 0
        {96, {}},                 // none of the counted attributes exists
        {128, {}},                // a negative count
        {160, {"only"}},          // a forged count stops at the attributes there are
        {192, {}},                // no count at all
        {224, {""}},              // an empty phrase is still a phrase
        {256, {"x", "y", "z"}},   // index order, not attribute order; "3 apples" reads 3
    };
    for (const PhraseCase& c : cases) {
        auto* talker = findByX<TalkingEntity>(*room, "talker", c.x);
        ASSERT_NE(talker, nullptr) << c.x;
        EXPECT_EQ(talker->phrases, c.phrases) << "talker at x " << c.x;
    }
    EXPECT_NE(trace.find("MOOSHOO\nT = 0\nMOOSHOO\nT = 1\n"), std::string::npos);
    EXPECT_NE(trace.find("phrase1"), std::string::npos) << "a missing phrase is traced";
    // The loader prints this line as it steps through the phrase indices, so a loop that trusted
    // the forged count would print far more than 40.
    EXPECT_LT(countOf(trace, "MOOSHOO\n"), 40) << "the forged count did not run on";
}

// Column comes first here, as in a pixel position, while the room's tile() takes the row first.
struct TileCase {
    std::int32_t column, row, id;
};

TEST_F(Loader, TilesMapTilesetCellsIntoTheGrid) {
    auto room = loadRoom("test_tiles");
    const TileCase cases[] = {
        {0, 0, 27}, {1, 0, 0}, {2, 0, 0}, {3, 0, 10}, {4, 0, 10}, {5, 0, 32},
        {6, 0, 1},  {7, 0, 0}, {8, 0, 0}, {9, 1, 37}, {2, 3, 38}, // the later element wins
        {9, 9, 0},                                                // named by no element
    };
    for (const TileCase& c : cases)
        EXPECT_EQ(room->tile(c.row, c.column), c.id) << "cell " << c.column << ", " << c.row;
    // The last cell of the grid is written too, so an off-by-one in the loader's bounds would show
    // here.
    EXPECT_EQ(room->tile(1023, 1023), 1) << "the grid holds a full 1024 x 1024";
    EXPECT_EQ(tileAt(*room, 0, 0), 27);
}

struct EntryCase {
    const char* entryDoor;
    std::int32_t x, y;
};

// Names are compared exactly: "A" is another door than "a", and "a " with its space matches none.
// With no match, or an empty name, the player stays at 32, 32.
TEST_F(Loader, PlayerEntersAtTheLastDoorOfTheEntryName) {
    const EntryCase cases[] = {
        {"", 32, 32},    {"a", 64, 0},    {"dup", 160, 96},
        {"A", 192, 128}, {"zzz", 32, 32}, {"a ", 32, 32},
    };
    for (const EntryCase& c : cases) {
        auto room = loadRoom("test_entry", c.entryDoor);
        ASSERT_NE(room->player, nullptr);
        EXPECT_EQ(room->player->x, c.x) << '"' << c.entryDoor << '"';
        EXPECT_EQ(room->player->y, c.y) << '"' << c.entryDoor << '"';
        // The target must equal the position, or the hero would start walking as soon as the room
        // runs.
        EXPECT_EQ(room->player->targetX, c.x);
        EXPECT_EQ(room->player->targetY, c.y);
    }
}

struct ItemCase {
    bool key, crown, boat;
    std::vector<std::string> types; // entities in list order
};

TEST_F(Loader, CollectedItemsAreNotCreatedAndThePlayerComesLast) {
    const ItemCase cases[] = {
        {false, false, false, {"talker", "wkey", "door", "qcrown", "zboat", "tarvik"}},
        {true, false, false, {"talker", "door", "qcrown", "zboat", "tarvik"}},
        {false, true, false, {"talker", "wkey", "door", "zboat", "tarvik"}},
        {false, false, true, {"talker", "wkey", "door", "qcrown", "tarvik"}},
        {true, true, true, {"talker", "door", "tarvik"}},
    };
    for (const ItemCase& c : cases) {
        // The flags are read while the room loads, so they must be set before loadRoom; changing
        // them later would not alter the list.
        hasKey = c.key;
        hasCrown = c.crown;
        hasBoat = c.boat;
        auto room = loadRoom("test_items");
        std::vector<std::string> types;
        for (auto& e : room->entities)
            types.push_back(e->typeName);
        EXPECT_EQ(types, c.types) << "key " << c.key << " crown " << c.crown << " boat " << c.boat;
        EXPECT_EQ(room->entities.back().get(), room->player);
        EXPECT_EQ(room->player->x, 96);
        EXPECT_EQ(room->player->y, 96);
    }
    // With nothing collected the key is back in the list at index 1, after the talker, which the
    // position check below relies on.
    hasKey = hasCrown = hasBoat = false;
    auto room = loadRoom("test_items");
    EXPECT_EQ(room->entities[1]->x, 32);
    EXPECT_EQ(room->entities[1]->y, 0);
}

// Six lines stand for the talker, key, door, crown, boat and player of this room, so the count
// holds only while none of the items has been collected.
TEST_F(Loader, EveryEntityCreatedSaysGoobaOnce) {
    gameStarted = true;
    std::string trace = traceOf([] { loadRoom("test_items"); });
    EXPECT_EQ(countOf(trace, "GOOBA"), 6) << trace;
    // The title screen's prompt is spoken by one more, throw-away talker.
    gameStarted = false;
    trace = traceOf([] { loadRoom("test_items"); });
    EXPECT_EQ(countOf(trace, "GOOBA"), 7) << trace;
}

// The prompt does not depend on the room file: the box is open and the phrase queued although
// loading failed, which leaves no entities and a null player. The failure is reported exactly
// once.
TEST_F(Loader, TitleScreenQueuesTheStartPromptEvenWhenTheFileIsMissing) {
    gameStarted = false;
    auto room = loadRoom("test_missing_room");
    EXPECT_TRUE(room->boxOpen);
    EXPECT_EQ(room->phraseQueue, std::deque<std::string>{"PRESS Z TO START"});
    EXPECT_EQ(room->voice, 0);
    ASSERT_EQ(world.messages.messages.size(), 1u);
    EXPECT_EQ(world.messages.messages[0].text, "Failed to load room:\nres/test_missing_room.oel");
    EXPECT_EQ(world.messages.messages[0].caption, "Tarvik's Quest");
    EXPECT_TRUE(room->entities.empty());
    EXPECT_EQ(room->player, nullptr);

    // A room loaded after the game has started opens no box and queues nothing.
    gameStarted = true;
    room = loadRoom("test_items");
    EXPECT_FALSE(room->boxOpen);
    EXPECT_TRUE(room->phraseQueue.empty());
}

// The tick starts at 3, so the animation is due at once and the very first frame moves it from 0
// to 1.
TEST_F(Loader, NewRoomStartsWithTheGamePaletteAndAnimationDue) {
    auto room = loadRoom("test_items");
    const std::uint32_t palette[4] = {0xFF00FF00, 0xFFFF00FF, 0xFF8000FF, 0xFF00C9BF};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(room->palette[i], palette[i]);
    EXPECT_EQ(room->animFrame, 0);
    EXPECT_EQ(room->animTick, 3);
    // The first frame fills the variation tables from the palette.
    runFrame(*room);
    // The colours and variants are drawn at random, so only their range can be checked: each tint
    // is one of the four palette colours and each variant is one of the three animation frames, 0
    // to 2.
    for (int j = 0; j < 256; ++j) {
        const std::uint32_t c = room->tintTable[j];
        EXPECT_TRUE(c == palette[0] || c == palette[1] || c == palette[2] || c == palette[3]);
        EXPECT_GE(room->frameVariant[j], 0);
        EXPECT_LE(room->frameVariant[j], 2);
    }
    EXPECT_EQ(room->animFrame, 1);
}

} // namespace
