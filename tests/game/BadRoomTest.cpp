// Room files that are broken, forged or out of range: each is reported or tolerated as
// the game promises, nothing crashes, and nothing outside res/ is ever opened.
#include "GameWorld.h"

#include "TorvaFramework/KeyCodes.h"
#include "game/GameState.h"
#include "game/RoomLoader.h"
#include "game/TalkingEntity.h"
#include "game/obj_door.h"
#include "game/obj_tarvik.h"
#include "game/scTarvikRoom.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

class BadRoom : public ::testing::Test {
  protected:
    void SetUp() override { gameStarted = true; }

    // The room is reported exactly like a missing file and stays empty, and its frames
    // still run.
    void expectRefused(scTarvikRoom& room, const std::string& path) {
        ASSERT_EQ(world.messages.messages.size(), 1u) << path;
        EXPECT_EQ(world.messages.messages[0].text, "Failed to load room:\n" + path);
        EXPECT_EQ(world.messages.messages[0].caption, "Tarvik's Quest");
        EXPECT_TRUE(room.entities.empty()) << path;
        EXPECT_EQ(room.player, nullptr) << path;
        EXPECT_EQ(room.widthTiles, 0) << path;
        EXPECT_EQ(room.heightTiles, 0) << path;
        EXPECT_EQ(room.tile(0, 0), 0);
        world.hold(Torva::KeyRight);
        runFrames(room, 4);
        world.releaseAll();
        world.messages.messages.clear();
    }

    GameWorld world;
};

TEST_F(BadRoom, UnreadableOrUnparsableFilesAreReportedAndLeaveTheRoomEmpty) {
    std::filesystem::create_directory(world.dir.resFile("test_bad_directory.oel"));
    const char* const names[] = {
        "test_bad_malformed", "test_bad_nolevel", "test_bad_empty",
        "test_bad_directory", "test_bad_absent",
    };
    for (const char* name : names) {
        auto room = loadRoom(name);
        expectRefused(*room, std::string("res/") + name + ".oel");
    }
}

TEST_F(BadRoom, ParseErrorsAreTracedNotThrown) {
    const std::string trace = traceOf([&] { loadRoom("test_bad_malformed"); });
    EXPECT_NE(trace.find("room parse error"), std::string::npos) << trace;
}

TEST_F(BadRoom, UnsafeNamesAreNeverOpened) {
    // Files that a careless loader would find for these names.
    writeFile(world.dir.dir.file("x.oel"), "<level width=\"64\" height=\"64\"><Entities/></level>");
    std::filesystem::create_directories(world.dir.resFile("a"));
    writeFile(world.dir.resFile("a/b.oel"),
              "<level width=\"64\" height=\"64\"><Entities/></level>");
    writeFile(world.dir.resFile(".oel"), "<level width=\"64\" height=\"64\"><Entities/></level>");
    const char* const names[] = {"", "../x", "a/b", "a\\b", "..", "res/../x"};
    for (const char* name : names) {
        auto room = loadRoom(name);
        expectRefused(*room, std::string("res/") + name + ".oel");
    }
}

TEST_F(BadRoom, UnsafeNameStillShowsTheStartPromptAndRunsItsFrames) {
    gameStarted = false;
    auto room = loadRoom("../x");
    EXPECT_TRUE(room->boxOpen);
    EXPECT_EQ(room->animTick, 3) << "the first frame fills the tables, as for a missing file";
    runFrame(*room);
    EXPECT_EQ(room->animFrame, 1);
}

TEST_F(BadRoom, DeepNestingIsRefusedBeforeParsing) {
    std::string deep = "<level width=\"64\" height=\"64\"><Entities>";
    for (int i = 0; i < 100000; ++i)
        deep += "<Talker>";
    for (int i = 0; i < 100000; ++i)
        deep += "</Talker>";
    deep += "</Entities></level>";
    world.dir.writeRoom("test_bad_deep", deep);
    auto room = loadRoom("test_bad_deep");
    expectRefused(*room, "res/test_bad_deep.oel");
}

// Attribute values, comments and other markup may hold "</"; none of it closes an element,
// so none of it may hide how deep the elements really go.
TEST_F(BadRoom, DeepNestingCannotHideBehindMarkupThatLooksLikeClosingTags) {
    struct Disguise {
        const char* what;
        std::string open, close;
    };
    const Disguise disguises[] = {
        {"attribute values", "<Talker phrase0=\"</a></b></c>\">", "</Talker>"},
        {"single-quoted values", "<Talker phrase0='</a></b></c>'>", "</Talker>"},
        {"comments", "<Talker><!-- </a></b></c> -->", "</Talker>"},
        {"character data", "<Talker><![CDATA[</a></b></c>]]>", "</Talker>"},
        {"processing instructions", "<Talker><?pi </a></b></c>?>", "</Talker>"},
    };
    for (const Disguise& d : disguises) {
        std::string text = "<level width=\"64\" height=\"64\"><Entities>";
        for (int i = 0; i < 100000; ++i)
            text += d.open;
        for (int i = 0; i < 100000; ++i)
            text += d.close;
        text += "</Entities></level>";
        EXPECT_GT(xmlNestingDepth(text.c_str()), kMaxRoomNesting) << d.what;
        world.dir.writeRoom("test_bad_disguised", text);
        auto room = loadRoom("test_bad_disguised");
        expectRefused(*room, "res/test_bad_disguised.oel");
    }
}

TEST_F(BadRoom, NestingUpToTheLimitStillLoads) {
    for (int depth : {kMaxRoomNesting, kMaxRoomNesting + 1}) {
        std::string text = "<level width=\"64\" height=\"64\"><Entities>";
        for (int i = 2; i < depth; ++i)
            text += "<Box>";
        for (int i = 2; i < depth; ++i)
            text += "</Box>";
        text += "<Tarvik x=\"32\" y=\"0\"/></Entities></level>";
        ASSERT_EQ(xmlNestingDepth(text.c_str()), depth);
        world.dir.writeRoom("test_bad_nesting", text);
        auto room = loadRoom("test_bad_nesting");
        if (depth <= kMaxRoomNesting) {
            EXPECT_TRUE(world.messages.messages.empty());
            ASSERT_NE(room->player, nullptr);
            EXPECT_EQ(room->player->x, 32);
        } else {
            expectRefused(*room, "res/test_bad_nesting.oel");
        }
    }
}

TEST_F(BadRoom, MissingEntitiesOrTilesCountAsEmpty) {
    auto room = loadRoom("test_bad_noentities");
    EXPECT_TRUE(world.messages.messages.empty());
    ASSERT_EQ(room->entities.size(), 1u) << "only a default player";
    EXPECT_EQ(room->entities[0].get(), room->player);
    EXPECT_EQ(room->tile(2, 1), 1);
    EXPECT_EQ(room->widthTiles, 2);
    EXPECT_EQ(room->heightTiles, 3);
    runFrames(*room, 3);

    room = loadRoom("test_bad_notiles");
    EXPECT_TRUE(world.messages.messages.empty());
    ASSERT_EQ(room->entities.size(), 2u);
    EXPECT_EQ(room->entities[0]->typeName, "wkey");
    EXPECT_EQ(room->player->x, 32);
    EXPECT_EQ(tileAt(*room, 0, 0), 0);
    runFrames(*room, 3);
}

TEST_F(BadRoom, MissingAttributesReadAsEmptyValues) {
    std::unique_ptr<scTarvikRoom> room;
    const std::string trace = traceOf([&] { room = loadRoom("test_bad_noattributes"); });
    EXPECT_TRUE(world.messages.messages.empty());
    EXPECT_EQ(room->widthTiles, 0);
    EXPECT_EQ(room->heightTiles, 0);
    EXPECT_EQ(room->song, "none");
    EXPECT_EQ(countOf(trace, "has song!"), 0);
    ASSERT_EQ(room->entities.size(), 4u);

    auto* talker = dynamic_cast<TalkingEntity*>(room->entities[0].get());
    ASSERT_NE(talker, nullptr);
    EXPECT_TRUE(talker->phrases.empty());
    EXPECT_EQ(talker->sprite, nullptr);
    EXPECT_EQ(talker->voice, 0);
    EXPECT_EQ(talker->x, 0);

    auto* door = dynamic_cast<obj_door*>(room->entities[1].get());
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->name, "");
    EXPECT_EQ(door->destRoom, "");
    EXPECT_EQ(door->destDoor, "");
    EXPECT_EQ(door->widthTiles, 0);
    EXPECT_EQ(door->heightTiles, 0);
    EXPECT_FALSE(door->locked);

    EXPECT_EQ(room->entities[2]->typeName, "wkey");
    EXPECT_EQ(room->entities[3].get(), room->player);
    EXPECT_EQ(room->player->x, 0);
    EXPECT_EQ(room->tile(0, 0), 2) << "tx 0, ty 0 at cell 0, 0";

    // The talker with nothing to say does not open a box that could never close.
    talker->talk();
    EXPECT_FALSE(room->boxOpen);
    runFrames(*room, 3);
}

TEST_F(BadRoom, TilesOutsideTheGridAreSkipped) {
    auto room = loadRoom("test_bad_tilesoutside");
    EXPECT_TRUE(world.messages.messages.empty());
    EXPECT_EQ(room->tile(1, 1), 43);
    EXPECT_EQ(room->tile(0, 0), 0);
    EXPECT_EQ(room->tile(5, 0), 0);
    EXPECT_EQ(room->tile(0, 1023), 0);
    EXPECT_EQ(room->tile(1023, 0), 0);
    EXPECT_EQ(room->tile(1023, 1023), 0);
    int set = 0;
    for (std::int32_t id : room->tiles)
        set += id != 0 ? 1 : 0;
    EXPECT_EQ(set, 1);
}

TEST_F(BadRoom, TextAmongTheTilesSetsNoCell) {
    auto room = loadRoom("test_bad_tilestext");
    EXPECT_TRUE(world.messages.messages.empty());
    EXPECT_EQ(room->tile(0, 1), 31);
    EXPECT_EQ(room->tile(0, 0), 0) << "text is not a tile element";
}

TEST_F(BadRoom, ExtremeNumbersNeitherOverflowNorCrash) {
    hasKey = false;
    auto room = loadRoom("test_bad_huge");
    EXPECT_TRUE(world.messages.messages.empty());
    EXPECT_EQ(room->widthTiles, 1024);
    EXPECT_LE(room->heightTiles, 0);
    ASSERT_NE(room->player, nullptr);
    for (int key : {Torva::KeyRight, Torva::KeyLeft, Torva::KeyUp, Torva::KeyDown}) {
        world.hold(key);
        runFrames(*room, 10);
        world.releaseAll();
    }
    EXPECT_FALSE(room->boxOpen);
    // Every query the player makes on its way, asked directly at the extremes.
    const std::int32_t lo = -2147483647 - 1;
    const std::int32_t hi = 2147483647;
    for (std::int32_t x : {lo, hi, 0}) {
        for (std::int32_t y : {lo, hi, 0}) {
            findTalkerAt(*room, x, y);
            lockedDoorAt(*room, x, y);
            EXPECT_EQ(tileAt(*room, x, y), -1);
        }
    }
}

TEST_F(BadRoom, BadCharacterReferencesAreReported) {
    auto room = loadRoom("test_bad_entity");
    expectRefused(*room, "res/test_bad_entity.oel");
}

// A room of `entities` keys and `tiles` tile elements, everything else plain.
std::string roomWith(std::size_t entities, std::size_t tiles, const std::string& extra = "") {
    std::string text = "<level width=\"640\" height=\"640\"><Entities>";
    for (std::size_t i = 0; i < entities; ++i)
        text += "<Key x=\"32\" y=\"32\"/>";
    text += extra + "</Entities><Tiles>";
    for (std::size_t i = 0; i < tiles; ++i)
        text += "<tile x=\"" + std::to_string(i % 256) + "\" y=\"" + std::to_string(i / 256) +
                "\" tx=\"6\" ty=\"0\"/>";
    return text + "</Tiles></level>";
}

// A talker that says `phrases` phrases, its attributes written last index first so that
// a lookup from the start of the list would cost the square of their number.
std::string talkerWith(std::size_t phrases) {
    std::string text =
        "<Talker type=\"guy\" x=\"0\" y=\"0\" phrases=\"" + std::to_string(phrases) + "\"";
    for (std::size_t i = phrases; i-- > 0;)
        text += " phrase" + std::to_string(i) + "=\"line " + std::to_string(i) + "\"";
    return text + "/>";
}

// Every limit of a room, just within and just beyond: within it the room loads whole,
// beyond it the room is refused like a broken file, with the reason in the trace, and
// the game goes on.
TEST_F(BadRoom, RoomsBeyondTheirLimitsAreRefused) {
    hasKey = false;
    const struct {
        const char* name;
        std::string text;
        bool loads;
        const char* why;
    } cases[] = {
        {"test_entities_at_limit", roomWith(kMaxRoomEntities, 1), true, ""},
        {"test_entities_over", roomWith(kMaxRoomEntities + 1, 1), false, "entities"},
        {"test_entities_flood", roomWith(200000, 1), false, "entities"},
        {"test_tiles_at_limit", roomWith(1, kMaxRoomTiles), true, ""},
        {"test_tiles_over", roomWith(1, kMaxRoomTiles + 1), false, "tiles"},
        {"test_phrases_at_limit", roomWith(0, 1, talkerWith(kMaxTalkerPhrases)), true, ""},
        {"test_phrases_over", roomWith(0, 1, talkerWith(kMaxTalkerPhrases + 1)), false, "phrases"},
        {"test_phrases_flood", roomWith(0, 1, talkerWith(100000)), false, "phrases"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool fits = c.text.size() <= kMaxRoomFileBytes;
        world.dir.writeRoom(c.name, c.text);
        std::unique_ptr<scTarvikRoom> room;
        const std::string trace = traceOf([&] { room = loadRoom(c.name); });
        if (c.loads) {
            ASSERT_TRUE(fits);
            EXPECT_TRUE(world.messages.messages.empty());
            ASSERT_NE(room->player, nullptr);
            EXPECT_EQ(room->tile(0, 0), 1);
            runFrames(*room, 2);
            continue;
        }
        // Too many of a kind in a file that is not itself too large: the count is named.
        if (fits) {
            EXPECT_NE(trace.find(std::string("room too large: ")), std::string::npos) << c.why;
            EXPECT_NE(trace.find(c.why), std::string::npos);
        }
        expectRefused(*room, "res/" + std::string(c.name) + ".oel");
    }
}

TEST_F(BadRoom, PhrasesAtTheLimitComeInIndexOrder) {
    world.dir.writeRoom("test_many_phrases", roomWith(0, 0, talkerWith(kMaxTalkerPhrases)));
    auto room = loadRoom("test_many_phrases");
    auto* talker = dynamic_cast<TalkingEntity*>(room->entities[0].get());
    ASSERT_NE(talker, nullptr);
    ASSERT_EQ(talker->phrases.size(), kMaxTalkerPhrases);
    for (std::size_t i = 0; i < kMaxTalkerPhrases; ++i)
        EXPECT_EQ(talker->phrases[i], "line " + std::to_string(i));
}

// Only "phrase" and the index written plainly names a phrase; the first of two equal
// names counts, as a lookup by name would find it.
TEST_F(BadRoom, OnlyPlainIndexNamesArePhrases) {
    world.dir.writeRoom("test_phrase_names",
                        "<level width=\"64\" height=\"64\"><Entities><Talker phrases=\"3\" "
                        "phrase01=\"a\" phrase+1=\"b\" phrase1x=\"c\" phrase=\"d\" "
                        "phrase2=\"first\" phrase2=\"second\" phrase0=\"zero\" "
                        "phrase1=\"one\"/></Entities></level>");
    auto room = loadRoom("test_phrase_names");
    auto* talker = dynamic_cast<TalkingEntity*>(room->entities[0].get());
    ASSERT_NE(talker, nullptr);
    EXPECT_EQ(talker->phrases, (std::vector<std::string>{"zero", "one", "first"}));
}

// A room file larger than any room can be is refused from its size, unread.
TEST_F(BadRoom, HugeFilesAreRefusedUnread) {
    for (const std::uintmax_t size :
         {std::uintmax_t(kMaxRoomFileBytes) + 1, std::uintmax_t(4) << 30}) {
        world.dir.writeRoom("test_bad_sparse", roomWith(1, 1));
        std::filesystem::resize_file(world.dir.resFile("test_bad_sparse.oel"), size);
        auto room = loadRoom("test_bad_sparse");
        expectRefused(*room, "res/test_bad_sparse.oel");
    }
}

// A door may lead to a room of any name; one longer than any room's is refused like the
// other names that are never opened, and the message still names it in full.
TEST_F(BadRoom, OverlongRoomNamesAreNeverOpened) {
    const std::string atLimit = "rm_" + std::string(kMaxRoomNameLength - 3, 'a');
    const std::string overLimit = atLimit + "a";
    world.dir.writeRoom(atLimit, roomWith(1, 1));
    world.dir.writeRoom(overLimit, roomWith(1, 1));
    EXPECT_TRUE(isSafeRoomName(atLimit.c_str()));
    auto room = loadRoom(atLimit);
    EXPECT_TRUE(world.messages.messages.empty());
    EXPECT_NE(room->player, nullptr);

    for (const std::string& name : {overLimit, "rm_" + std::string(6000, 'x')}) {
        EXPECT_FALSE(isSafeRoomName(name.c_str()));
        room = loadRoom(name);
        expectRefused(*room, "res/" + name + ".oel");
    }
}

} // namespace
