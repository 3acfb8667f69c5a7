// What the player sees, read from the pixels of the frame image: each picture in its
// own frame and colour, the hero and the items in their own pictures, the noise glyph,
// and the steady ten changes a second of the flicker and the animation.
#include "GameWorld.h"
#include "RoomPicture.h"

#include "TorvaFramework/render/RenderBuffer.h"
#include "game/Assets.h"
#include "game/GameState.h"
#include "game/obj_tarvik.h"
#include "game/scTarvikRoom.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace {

constexpr int kViewLeft = 16;
constexpr int kViewTop = 16;
constexpr int kCell = 32;
const Area kWorldView{kViewLeft, kViewTop, 288, 288};
constexpr int kFrames = 13; // a dozen steps after the room's first frame

// The variation index whose colour each tile id shows: kinds of ground that belong
// together flicker together; -1 for ids that flicker on their own.
struct TileGroup {
    int first, last;
    int index;
};
const TileGroup kTileGroups[] = {
    {1, 1, 10},    {2, 9, 200},  {13, 13, 201}, {15, 15, 201},
    {16, 25, 202}, {26, 38, -1}, {39, 40, 39},  {41, 43, -1},
};

int colourIndexOf(int id) {
    for (const TileGroup& g : kTileGroups) {
        if (id >= g.first && id <= g.last)
            return g.index < 0 ? id : g.index;
    }
    return -1; // no picture
}

std::string describe(const std::vector<Shown>& shown) {
    std::ostringstream out;
    for (const Shown& s : shown)
        out << " frame " << s.frame << " colour " << std::hex << s.colour << std::dec << ";";
    return shown.empty() ? std::string(" nothing of it") : out.str();
}

class Look : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!sheetUsable())
            GTEST_SKIP() << "the sprite sheet has not been generated";
        gameStarted = true;
        gameEnding = false;
        hasBoat = hasKey = hasCrown = false;
    }
    void TearDown() override { gameStarted = hasBoat = false; }

    // A 9 x 9 room of the fixture set with no entity and no tile, so the camera stays
    // at the room's corner and nothing covers what a test places.
    std::unique_ptr<scTarvikRoom> bareRoom() {
        auto room = loadRoom("test_nosong");
        room->entities.clear();
        room->player = nullptr;
        std::fill(room->tiles.begin(), room->tiles.end(), 0);
        room->widthTiles = room->heightTiles = 9;
        return room;
    }

    GameWorld world;
    RenderBuffer target;
};

// Each animated picture of a frame: where it is, what it is cut from and which
// variation index gives its colour.
struct Animated {
    std::string what;
    int x, y;
    const SheetSprite* sprite;
    int index;
    bool overBackdrop;
    Area hole;
};

// The backdrop and the side panel show the animation frame in their own colours, and
// every tile the animation frame in the colour of its group. From the room's second
// frame on, all of it changes together every third frame, ten times a second: the
// pictures step to their next frame and colours are drawn anew; in between nothing
// changes.
TEST_F(Look, BackdropPanelAndTilesShowTheAnimationFrameInTheirGroupsColourTenTimesASecond) {
    auto room = bareRoom();
    std::vector<Animated> pictures = {
        {"backdrop", 0, 0, layoutOf(spr_backdrop), 0, false, kWorldView},
        {"side panel", 320, 0, layoutOf(spr_sidepanel), 2, false, {}},
    };
    int cell = 0;
    for (int id = 1; id < kTileIdCount; ++id) {
        if (!spr_tile[id])
            continue;
        const int c = cell % 9, r = cell / 9;
        room->tile(r, c) = id;
        pictures.push_back({"tile " + std::to_string(id),
                            kViewLeft + kCell * c,
                            kViewTop + kCell * r,
                            layoutOf(spr_tile[id]),
                            colourIndexOf(id),
                            true,
                            {}});
        ++cell;
    }
    ASSERT_EQ(cell, 39) << "ids 1..43 but 10, 11, 12 and 14 have pictures";

    std::vector<std::vector<Shown>> shownAt; // per frame, per picture
    std::set<std::uint32_t> backdropColours;
    for (int n = 1; n <= kFrames; ++n) {
        const Picture image = drawRoomFrame(*room, target);
        // Tiles lie over the backdrop, which shows through where they are not opaque.
        Picture backdrop = blackImage();
        paint(backdrop, 0, 0, pictures[0].sprite->frames[room->animFrame], room->tintTable[0]);
        std::vector<Shown> shown;
        for (const Animated& p : pictures) {
            ASSERT_NE(p.sprite, nullptr) << p.what;
            const std::vector<Shown> seen = whatShows(image, p.x, p.y, *p.sprite, room->palette,
                                                      p.overBackdrop ? &backdrop : nullptr, p.hole);
            const Shown expected{room->animFrame, room->tintTable[p.index]};
            // A picture whose frames look alike shows several at once, all in one colour.
            bool fits = std::find(seen.begin(), seen.end(), expected) != seen.end();
            for (const Shown& s : seen)
                fits = fits && s.colour == expected.colour;
            ASSERT_TRUE(fits) << p.what << " in frame " << n << " shows" << describe(seen)
                              << " instead of" << describe({expected});
            shown.push_back({seen.size() == 1 ? expected.frame : -1, expected.colour});
        }
        backdropColours.insert(shown[0].colour);
        shownAt.push_back(shown);
    }

    for (int n = 2; n <= kFrames; ++n) {
        const std::vector<Shown>& before = shownAt[n - 2];
        const std::vector<Shown>& now = shownAt[n - 1];
        if (n % 3 != 0) {
            for (std::size_t i = 0; i < pictures.size(); ++i)
                EXPECT_EQ(now[i], before[i]) << pictures[i].what << " changed in frame " << n;
            continue;
        }
        int recoloured = 0;
        int stepped = 0;
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            if (now[i].frame >= 0 && before[i].frame >= 0) {
                EXPECT_EQ(now[i].frame, (before[i].frame + 1) % 3)
                    << pictures[i].what << " did not step to its next frame in frame " << n;
                ++stepped;
            }
            recoloured += now[i].colour != before[i].colour;
        }
        EXPECT_GE(stepped, 2) << "the backdrop and the side panel at least show their frame";
        // Some thirty independent colours: all of them keeping theirs is no new draw.
        EXPECT_GT(recoloured, 0) << "no colour was drawn anew in frame " << n;
    }
    EXPECT_GT(backdropColours.size(), 1u) << "the run saw the flicker change the backdrop";
}

struct HeroCase {
    const char* what;
    int fromColumn, toColumn; // the hero walks along row 4, from one cell to the next
    bool inBoat;
};

// The hero shows the walking picture on land and the boat picture from the moment a
// move onto water starts, and each item its own picture; every pixel of them, over
// whatever lies beneath. Water is column 5.
TEST_F(Look, HeroOnFootOrInTheBoatAndEachItemShowTheirOwnPictures) {
    hasBoat = true;
    const HeroCase cases[] = {
        {"standing on land", 2, 2, false},       {"walking on land", 2, 3, false},
        {"stepping onto the water", 4, 5, true}, {"afloat", 5, 5, true},
        {"stepping ashore", 5, 6, false},
    };
    struct Item {
        const char* typeName;
        Sprite* picture;
        int index;
        int column;
    };
    const Item items[] = {
        {"zboat", spr_boat, 200, 0}, {"wkey", spr_key, 202, 1}, {"qcrown", spr_crown, 201, 2}};
    for (const HeroCase& c : cases) {
        auto room = loadRoom("test_nosong");
        std::fill(room->tiles.begin(), room->tiles.end(), 0);
        room->widthTiles = room->heightTiles = 9;
        for (int r = 0; r < 9; ++r)
            room->tile(r, 5) = kWaterTile;
        obj_tarvik& hero = *room->player;
        hero.x = kCell * c.fromColumn;
        hero.y = kCell * 4;
        hero.begin();
        hero.targetX = kCell * c.toColumn;
        for (auto it = std::rbegin(items); it != std::rend(items); ++it) {
            auto item = std::make_unique<Entity>(room.get());
            item->typeName = it->typeName;
            item->x = kCell * it->column;
            room->entities.insert(room->entities.begin(), std::move(item));
        }

        const Picture image = drawRoomFrame(*room, target);
        ASSERT_EQ(room->cameraX, 0);
        ASSERT_EQ(room->cameraY, 0);
        // The hero goes with the entities below; what is checked of it is kept first.
        const auto phase = hero.phase;
        const int heroX = hero.x, heroY = hero.y;
        // The same frame without the hero and the items: the tables only change at
        // the next third frame, so this is what lies beneath them.
        room->entities.clear();
        room->player = nullptr;
        const Picture beneath = drawRoomFrame(*room, target);

        const int f = room->frameVariant[phase];
        const std::uint32_t tint = room->tintTable[phase];
        const SheetSprite* shown = layoutOf(c.inBoat ? spr_tarvik_boat : spr_tarvik);
        const SheetSprite* other = layoutOf(c.inBoat ? spr_tarvik : spr_tarvik_boat);
        ASSERT_TRUE(shown && other);
        const int x = kViewLeft + heroX, y = kViewTop + heroY;
        const int step = c.toColumn > c.fromColumn ? 4 : 0;
        EXPECT_EQ(heroX, kCell * c.fromColumn + step) << c.what << ": the move's first step";
        EXPECT_EQ(pixelsOff(image, x, y, shown->frames[f], tint, &beneath), 0) << c.what;
        EXPECT_GT(pixelsOff(image, x, y, other->frames[f], tint, &beneath), 0)
            << c.what << ": the two pictures of the hero tell apart";

        for (const Item& item : items) {
            const SheetSprite* picture = layoutOf(item.picture);
            ASSERT_NE(picture, nullptr) << item.typeName;
            EXPECT_EQ(pixelsOff(image, kViewLeft + kCell * item.column, kViewTop,
                                picture->frames[room->frameVariant[item.index]],
                                room->tintTable[item.index], &beneath),
                      0)
                << item.typeName << " with the hero " << c.what;
        }
    }
}

// "^" shows a glyph of the font chosen at random anew at every draw, so it changes every
// frame, between the flicker's steps too.
TEST_F(Look, NoiseCharacterShowsARandomGlyphAtEveryDraw) {
    auto room = bareRoom();
    const std::string noise(10, '^');
    room->boxText = noise; // the box is closed, so the text only shows
    std::set<int> glyphs;
    std::vector<int> previous;
    for (int n = 1; n <= kFrames; ++n) {
        const Picture image = drawRoomFrame(*room, target);
        std::vector<int> row;
        for (int k = 0; k < static_cast<int>(noise.size()); ++k) {
            const SheetSprite* font = layoutOf(spr_font[room->frameVariant[k]]);
            ASSERT_NE(font, nullptr);
            std::vector<int> matches;
            for (int g = 0; g < kFontGlyphs; ++g) {
                if (pixelsOff(image, 320 + 16 * k, 128, font->frames[g], 0xFFFFFFFF) == 0)
                    matches.push_back(g);
            }
            ASSERT_FALSE(matches.empty())
                << "character " << k << " in frame " << n << " is no glyph of its font variant";
            if (matches.size() == 1)
                glyphs.insert(matches[0]);
            row.push_back(matches.size() == 1 ? matches[0] : -1);
        }
        EXPECT_NE(row, previous) << "the same glyphs as the frame before, in frame " << n;
        previous = row;
    }
    // 130 draws from 84 glyphs show about 66 different ones.
    EXPECT_GT(glyphs.size(), 40u);
}

} // namespace
