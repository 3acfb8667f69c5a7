// The room tool stands alone so the rooms build even while the game does not, which
// means it carries its own idea of the tileset, the walk rule, the cast, the songs and
// the text box. These tests hold each of those to the game's own code.

#include "PhraseFit.h"
#include "RoomSource.h"
#include "TileSet.h"

#include "game/Assets.h"
#include "game/GameState.h"
#include "game/RoomLoader.h"
#include "game/TextBox.h"
#include "game/obj_tarvik.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(RoomToolAgreesWithGame, TilesetCells) {
    for (int ty = -1; ty <= TileSet::rows; ++ty) {
        for (int tx = -1; tx <= TileSet::columns; ++tx)
            EXPECT_EQ(TileSet::idForCell(tx, ty), tileIdForCell(tx, ty)) << tx << " " << ty;
    }
    for (int id = 1; id <= 43; ++id) {
        int tx = -1;
        int ty = -1;
        if (TileSet::cellForId(id, tx, ty)) {
            EXPECT_EQ(tileIdForCell(tx, ty), id);
        }
    }
}

TEST(RoomToolAgreesWithGame, WalkRule) {
    for (const bool boat : {false, true}) {
        for (const bool key : {false, true}) {
            hasBoat = boat;
            hasKey = key;
            for (int id = -1; id <= 50; ++id)
                EXPECT_EQ(TileSet::isWalkable(id, boat, key), isWalkable(id))
                    << id << " boat " << boat << " key " << key;
        }
    }
    hasBoat = false;
    hasKey = false;
}

// An empty type is the one the game knows and the tool does not: a source line cannot
// name it.
TEST(RoomToolAgreesWithGame, TalkerTypesAndSongs) {
    for (const char* type : {"bird", "mouse", "talker", "olen", "venuz", "bat", "mermaid", "robot",
                             "computer", "king", "guy", "vat", "ghost", "Bird", "dragon", "ghost "})
        EXPECT_EQ(isKnownTalkerType(std::string(type)), ::isKnownTalkerType(type)) << type;
    for (const LevelSong& song : kLevelSongs)
        EXPECT_TRUE(isKnownSong(song.name)) << song.name;
    for (const char* name : {"none", "Boat", "townsong ", "jazz", ""}) {
        bool game = false;
        for (const LevelSong& song : kLevelSongs)
            game = game || std::string(song.name) == name;
        EXPECT_EQ(isKnownSong(name), game) << name;
    }
}

TEST(RoomToolAgreesWithGame, FontCharacters) {
    for (int code = 1; code < 256; ++code) {
        const char c = static_cast<char>(code);
        // The space has no glyph but is drawn as a gap, so phrases may use it.
        EXPECT_EQ(PhraseFit::isFontCharacter(c), c == ' ' || fontFrame(c) >= 0) << code;
    }
}

// Random texts of short and long words and odd runs of spaces cover every branch of
// the wrap rule many times over.
TEST(RoomToolAgreesWithGame, WrapRule) {
    std::srand(1234);
    for (int n = 0; n < 5000; ++n) {
        std::string text;
        const int words = std::rand() % 12;
        for (int w = 0; w < words; ++w) {
            text.append(static_cast<std::size_t>(std::rand() % 14), 'A');
            text.append(static_cast<std::size_t>(std::rand() % 3), ' ');
        }
        EXPECT_EQ(PhraseFit::lineCount(text), measureText(text, false).lines) << '"' << text << '"';
        if (HasFailure())
            return;
    }
}

} // namespace
