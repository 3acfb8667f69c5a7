#pragma once

#include "rules/SheetLayout.h"

#include <cstdint>
#include <vector>

class RenderBuffer;
class Sprite;
class scTarvikRoom;

// An RGBA picture, rows top-down.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    const std::uint8_t* at(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    }
};

// The generated sprite sheet as the build made it; empty when it is missing.
const Picture& sheetPicture();
// True when the sheet is there and of the size the layout cuts from.
bool sheetUsable();

// Where the catalogue cut `sprite` from the sheet; null for a sprite of no sheet entry.
const SheetSprite* layoutOf(const Sprite* sprite);

// One frame of the room as the program runs it (the room's step and drawing, then the
// end of the keyboard's frame) drawn into the cleared 480 x 320 image of `target`.
Picture drawRoomFrame(scTarvikRoom& room, RenderBuffer& target);

// A rectangle of an image, in its pixels.
struct Area {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

// How many pixels of `image` differ, beyond rounding, from the sheet rectangle `from`
// drawn with its top-left at (x, y), tinted `tint` (0xAARRGGBB) and blended over `under`
// (a picture as large as `image`; black when null). Pixels inside `hole` are not
// compared: something else is drawn over them.
int pixelsOff(const Picture& image, int x, int y, const SheetRect& from, std::uint32_t tint,
              const Picture* under = nullptr, const Area& hole = {});

// A black picture as large as the frame image.
Picture blackImage();
// Draws the sheet rectangle `from` into `canvas` the way the shader and the blending do.
void paint(Picture& canvas, int x, int y, const SheetRect& from, std::uint32_t tint);

// The frame and colour a picture of three frames shows.
struct Shown {
    int frame = -1;
    std::uint32_t colour = 0;
    bool operator==(const Shown& o) const { return frame == o.frame && colour == o.colour; }
    bool operator!=(const Shown& o) const { return !(*this == o); }
};

// Every frame of `sprite` and colour of `palette` that `image` shows exactly at (x, y)
// over `under`, outside `hole`.
std::vector<Shown> whatShows(const Picture& image, int x, int y, const SheetSprite& sprite,
                             const std::uint32_t (&palette)[4], const Picture* under = nullptr,
                             const Area& hole = {});
