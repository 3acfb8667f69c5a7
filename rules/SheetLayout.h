#pragma once

#include "TextLayout.h"

#include <string>
#include <vector>

// Where every picture lies on the 1024 x 1024 sprite sheet: the contract between the
// art and the game. The catalogue cuts its sprites from this table and the sheet
// generator draws into the same rectangles.
struct SheetRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

struct SheetSprite {
    const char* name; // the catalogue variable that holds it: "spr_tile[37]", "spr_font[1]"
    int width = 0;    // frame size
    int height = 0;
    std::vector<SheetRect> frames;
};

constexpr int kSheetSize = 1024;

// Pictures the room draws besides the tiles and the cast.
inline constexpr const char* kHeroSprite = "spr_tarvik";
inline constexpr const char* kLockSprite = "spr_lock";
inline constexpr const char* kFontSprite = "spr_font[0]";

// The sprite a tile id is drawn with: "spr_tile[ID]", but the locked gate shows the lock.
std::string tileSpriteName(int tileId);

// Every sprite of the sheet in the catalogue's creation order: the three fonts, the
// three large pictures, then the 32 x 32 grid row by row.
const std::vector<SheetSprite>& sheetSprites();
