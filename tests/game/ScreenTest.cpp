// The room's screens by their pixels: title, ending and world, the camera and tiles.
#include "GameWorld.h"
#include "RoomPicture.h"

#include "TorvaFramework/render/GL.h"
#include "TorvaFramework/render/RenderBuffer.h"
#include "TorvaFramework/render/Renderer.h"
#include "TorvaFramework/render/ShaderProgram.h"
#include "TorvaFramework/render/Texture.h"
#include "game/Assets.h"
#include "game/GameState.h"
#include "game/TextBox.h"
#include "game/obj_tarvik.h"
#include "game/scTarvikRoom.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Fixture that draws one room frame off screen and compares it with the sheet. SetUp sets the
// flags so that a test sees the world unless it asks for the title or the ending.
class Screen : public ::testing::Test {
  protected:
    void SetUp() override {
        gameStarted = true;
        gameEnding = false;
    }

    Picture drawFrame(scTarvikRoom& room) { return drawRoomFrame(room, target); }

    // Every opaque pixel of the sheet rectangle (sx, sy, w, h) shows at (x, y) of the
    // image, multiplied by the tint. Answers how many pixels were compared.
    int expectSheetPixels(const Picture& image, int sx, int sy, int w, int h, int x, int y,
                          std::uint32_t tint, const std::string& what) {
        int compared = 0;
        int wrong = 0;
        const int tr = (tint >> 16) & 0xFF, tg = (tint >> 8) & 0xFF, tb = tint & 0xFF;
        for (int py = 0; py < h; ++py) {
            for (int px = 0; px < w; ++px) {
                const std::uint8_t* s = sheet.at(sx + px, sy + py);
                // Pixels that are partly transparent depend on what lies below, so only opaque
                // ones can be checked by the tint alone.
                if (s[3] != 255)
                    continue;
                ++compared;
                const std::uint8_t* d = image.at(x + px, y + py);
                const int er = s[0] * tr / 255, eg = s[1] * tg / 255, eb = s[2] * tb / 255;
                if (std::abs(d[0] - er) > 2 || std::abs(d[1] - eg) > 2 || std::abs(d[2] - eb) > 2) {
                    // Only the first three wrong pixels are reported, as a misplaced 32 x 32
                    // picture could give a thousand messages.
                    if (++wrong <= 3)
                        ADD_FAILURE() << what << ": pixel (" << px << ", " << py << ") is ("
                                      << int(d[0]) << ", " << int(d[1]) << ", " << int(d[2])
                                      << "), expected (" << er << ", " << eg << ", " << eb << ")";
                }
            }
        }
        // Callers check this number too: a rectangle without opaque pixels would otherwise pass
        // with nothing compared.
        return compared;
    }

    // The glyphs of a line drawn without wrapping at (x, y) of the image.
    int expectLine(const Picture& image, const scTarvikRoom& room, const std::string& line, int x,
                   int y) {
        int compared = 0;
        for (std::size_t k = 0; k < line.size(); ++k) {
            // A character without a glyph is skipped but still takes up its column.
            const std::int32_t frame = fontFrame(line[k]);
            if (frame < 0)
                continue;
            const int variant = room.frameVariant[k];
            // The font has 28 glyphs of 16 pixels a row and 3 rows for each variant. Frame 30 in
            // variant 1 lies at x = 16 * (30 % 28) = 32, y = 16 * (3 + 30 / 28) = 64. The variant
            // goes by the column, so it starts again with each line.
            compared += expectSheetPixels(image, 16 * (frame % 28), 16 * (3 * variant + frame / 28),
                                          16, 16, x + 16 * static_cast<int>(k), y, 0xFFFFFFFF,
                                          "\"" + line + "\" column " + std::to_string(k));
        }
        return compared;
    }

    GameWorld world;
    RenderBuffer target;
    const Picture& sheet = sheetPicture();
};

TEST_F(Screen, TitleShowsItsSixteenLinesInTheWorldView) {
    if (!sheetUsable())
        GTEST_SKIP() << "the sprite sheet has not been generated";
    gameStarted = false;
    auto room = loadRoom("test_title");
    const Picture image = drawFrame(*room);
    const char* const lines[] = {
        " TARVIK'S QUEST ", "~~~~~~~~~~~~~~~~", "  AN ADVENTURE  ", "                ",
        "YOU WILL FIND   ", "THINGS AND OTHER", "ITEMS. HAVE FUN.", "                ",
        "CONTROLS:",        "  ARROWS - MOVE ", "    Z    - TALK ", "WALK INTO THINGS",
        "TO BEGIN TALKING", "                ", "   A GAME BY    ", " OLEN BRANVOLD  ",
    };
    int compared = 0;
    for (int i = 0; i < 16; ++i)
        compared += expectLine(image, *room, lines[i], 32, 32 + 16 * i);
    EXPECT_GT(compared, 1000) << "the font has opaque pixels to compare";
}

TEST_F(Screen, EndingShowsItsTextAndPicture) {
    if (!sheetUsable())
        GTEST_SKIP() << "the sprite sheet has not been generated";
    // gameStarted is still true here, so the ending must win over the world.
    gameEnding = true;
    auto room = loadRoom("test_title");
    const Picture image = drawFrame(*room);
    const char* const lines[] = {"AFTER CORONATION", " TARVIK WENT ON ", "TO BECOME A PET ",
                                 " OF A 2nd GRADE ", "TEACHER. HE DIED"};
    int compared = 0;
    for (int i = 0; i < 5; ++i)
        compared += expectLine(image, *room, lines[i], 32, 32 + 16 * i);
    EXPECT_GT(compared, 300);
    // The three frames of 288 x 176 do not lie in one row: two are side by side at y = 528, the
    // third is below the first at 528 + 176 = 704.
    const int frameX[3] = {0, 288, 0};
    const int frameY[3] = {528, 528, 704};
    const int f = room->frameVariant[0];
    EXPECT_GT(expectSheetPixels(image, frameX[f], frameY[f], 288, 176, 16, 128, room->tintTable[0],
                                "ending picture"),
              100);
}

// With the same random numbers a room's title frame is the same picture whether or not
// it has entities and tiles; the world frame is not.
TEST_F(Screen, TitleAndEndingDrawNoEntityAndNoTile) {
    if (!sheetUsable())
        GTEST_SKIP() << "the sprite sheet has not been generated";
    struct Case {
        bool started, ending;
        bool sameAsEmpty;
    };
    const Case cases[] = {{false, false, true}, {true, true, true}, {true, false, false}};
    for (const Case& c : cases) {
        gameStarted = c.started;
        gameEnding = c.ending;
        auto full = loadRoom("test_title");
        auto empty = loadRoom("test_title");
        empty->entities.clear();
        // clear() has destroyed the player, which the list owned, so the pointer must go with it.
        empty->player = nullptr;
        std::fill(empty->tiles.begin(), empty->tiles.end(), 0);
        // Both drawings must start at the same place in the random sequence, so the seed is set
        // before each.
        std::srand(7);
        const Picture a = drawFrame(*full);
        std::srand(7);
        const Picture b = drawFrame(*empty);
        EXPECT_EQ(a.rgba == b.rgba, c.sameAsEmpty)
            << "started " << c.started << " ending " << c.ending;
    }
}

TEST_F(Screen, OnlyTilesWithPicturesAreDrawnAndTheGateShowsTheLock) {
    if (!sheetUsable())
        GTEST_SKIP() << "the sprite sheet has not been generated";
    auto withTiles = loadRoom("test_nosong");
    auto without = loadRoom("test_nosong");
    // 9 * 32 = 288 is exactly the size of the view, so the camera stays at 0 wherever the player
    // stands.
    withTiles->widthTiles = without->widthTiles = 9;
    withTiles->heightTiles = without->heightTiles = 9;
    without->player->phase = withTiles->player->phase; // the player flickers alike in both
    int column = 1;
    // Row 2, columns 1 to 4; tile() takes the row first.
    for (std::int32_t id : {10, 11, 12, 14})
        withTiles->tile(2, column++) = id;
    std::srand(3);
    const Picture a = drawFrame(*withTiles);
    std::srand(3);
    const Picture b = drawFrame(*without);
    EXPECT_TRUE(a.rgba == b.rgba) << "ids without a picture draw nothing";

    withTiles->tile(4, 2) = kGateTile;
    const Picture c = drawFrame(*withTiles);
    const int frame = withTiles->animFrame;
    // The gate at row 4, column 2 lies at 16 + 2 * 32 and 16 + 4 * 32: the world view begins 16
    // pixels into the image.
    EXPECT_GT(expectSheetPixels(c, 288 + 32 * frame, 240, 32, 32, 16 + 64, 16 + 128,
                                withTiles->tintTable[32], "gate"),
              20);
}

struct CameraCase {
    std::int32_t px, py;
    std::int32_t widthTiles, heightTiles;
    std::int32_t cameraX, cameraY;
};

TEST_F(Screen, CameraCentresOnThePlayerWithinTheRoom) {
    // The view is 288 pixels and a cell 32, so the camera aims at player - 128, raised to 0 and
    // then held to room size - 288. Player x 640 gives 512; x 960 gives 832, cut to 30 * 32 - 288
    // = 672. The second limit wins in a small room: 5 * 32 - 288 = -128 even for a player at 0.
    const CameraCase cases[] = {
        {0, 0, 30, 20, 0, 0},         {640, 480, 30, 20, 512, 352}, {640, 480, 40, 40, 512, 352},
        {960, 640, 30, 20, 672, 352}, {0, 0, 5, 5, -128, -128},     {128, 128, 5, 5, -128, -128},
        {128, 96, 9, 9, 0, 0},        {160, 160, 10, 10, 32, 32},   {32, 5000, 30, 20, 0, 352},
    };
    for (const CameraCase& c : cases) {
        scTarvikRoom room(getProgram(), "test_camera", "");
        room.widthTiles = c.widthTiles;
        room.heightTiles = c.heightTiles;
        auto player = std::make_unique<obj_tarvik>(&room);
        player->x = c.px;
        player->y = c.py;
        player->begin();
        // room.player only points at the player; the list will own it, so the pointer is taken
        // before the move empties the local one.
        room.player = player.get();
        room.entities.push_back(std::move(player));
        runFrame(room);
        EXPECT_EQ(room.cameraX, c.cameraX) << "player " << c.px << ", " << c.py << " room "
                                           << c.widthTiles << " x " << c.heightTiles;
        EXPECT_EQ(room.cameraY, c.cameraY) << "player " << c.px << ", " << c.py << " room "
                                           << c.widthTiles << " x " << c.heightTiles;
    }
}

struct PictureCase {
    const char* what;
    int sheetX, sheetY; // frame 0 of the sprite; frame k lies 32k to the right
    std::int32_t worldX, worldY;
    std::int32_t index; // variation index; -1: the entity's phase
    const Entity* entity;
};

// Items, the lock, talkers and the player each show their own picture at their place,
// in the frame and colour of their variation index.
TEST_F(Screen, EntitiesAndItemsShowTheirPictures) {
    if (!sheetUsable())
        GTEST_SKIP() << "the sprite sheet has not been generated";
    for (bool key : {false, true}) {
        // Set before the room loads, so that loading and drawing both see it.
        hasKey = key;
        auto room = loadRoom("test_title");
        // The player steps up from below the water cell: the boat shows from the start.
        room->player->x = 96;
        room->player->y = 32;
        room->player->begin();
        // With a target one cell up, the frame takes the first 4 pixel step, from 32 to 28, the y
        // expected below.
        room->player->targetY = 0;
        const Entity* bird = room->entities[0].get();
        const Entity* robot = room->entities[1].get();
        const Picture image = drawFrame(*room);
        // The expected places below are 16 + the world position, which only holds with the camera
        // at 0.
        ASSERT_EQ(room->cameraX, 0);
        ASSERT_EQ(room->cameraY, 0);
        std::vector<PictureCase> cases = {
            {"tarvik in the boat", 384, 368, 96, 28, -1, room->player},
            {"bird", 192, 144, 32, 256, -1, bird},
            {"robot", 288, 368, 224, 32, -1, robot},
            {"crown", 384, 464, 192, 256, 201, nullptr},
            {"lock, with or without the key", 288, 240, 256, 256, 230, nullptr},
        };
        if (!key)
            cases.push_back({"key", 288, 144, 64, 256, 202, nullptr});
        for (const PictureCase& c : cases) {
            // entity is read only when index is negative, so the rows with a fixed index may leave
            // it null.
            const std::int32_t index = c.index >= 0 ? c.index : c.entity->phase;
            const int frame = room->frameVariant[index];
            EXPECT_GT(expectSheetPixels(image, c.sheetX + 32 * frame, c.sheetY, 32, 32,
                                        16 + c.worldX, 16 + c.worldY, room->tintTable[index],
                                        c.what),
                      10)
                << c.what;
        }
    }
    // This fixture's SetUp does not touch hasKey, so the global is put back here.
    hasKey = false;
}

// Counts its updates (where the count outlives it) and may mark another entity once.
class Counter : public Entity {
  public:
    Counter(scTarvikRoom* room, int* count) : Entity(room), updates(count) {}
    void update() override {
        ++*updates;
        if (victim)
            victim->destroyed = true;
        // Forgotten after one use: in the next pass the victim may already be deleted, and writing
        // to it would touch freed memory.
        victim = nullptr;
    }
    int* updates;
    Entity* victim = nullptr;
};

TEST_F(Screen, DestroyedEntitiesLeaveAtTheirTurnWithOneLineEachAndNoneIsSkipped) {
    scTarvikRoom room(getProgram(), "test_scene", "");
    // The counts live outside the entities, because some entities are gone when their count is
    // checked.
    int updates[4] = {};
    Counter* e[4];
    for (int i = 0; i < 4; ++i) {
        auto c = std::make_unique<Counter>(&room, &updates[i]);
        // Raw pointers kept for the checks; the room owns the entities, so each is valid only
        // until its entity leaves.
        e[i] = c.get();
        room.entities.push_back(std::move(c));
    }
    e[0]->destroyed = true; // leaves in the first pass, after its update
    e[1]->victim = e[2];    // a later entity: it leaves in the same pass
    e[3]->victim = e[1];    // an earlier one: it leaves in the next pass
    std::string trace = traceOf([&] { runFrame(room); });
    // Entities 0 and 2 leave in this pass. Entity 1 was marked by 3 after its own turn, so it
    // stays until the next.
    EXPECT_EQ(countOf(trace, "destroyed!\n"), 2);
    // Entity 1 directly follows the removed 0, and 3 the removed 2: a loop that stepped on after a
    // removal would skip them and leave their counts at 0.
    EXPECT_EQ(updates[0], 1);
    EXPECT_EQ(updates[1], 1);
    EXPECT_EQ(updates[2], 1);
    EXPECT_EQ(updates[3], 1);
    ASSERT_EQ(room.entities.size(), 2u);
    EXPECT_EQ(room.entities[0].get(), e[1]);
    EXPECT_EQ(room.entities[1].get(), e[3]);

    trace = traceOf([&] { runFrame(room); });
    EXPECT_EQ(countOf(trace, "destroyed!\n"), 1);
    // A marked entity is updated once more before it leaves.
    EXPECT_EQ(updates[1], 2);
    EXPECT_EQ(updates[3], 2);
    ASSERT_EQ(room.entities.size(), 1u);
    EXPECT_EQ(room.entities[0].get(), e[3]);
}

} // namespace
