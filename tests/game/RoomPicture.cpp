/*
 * Turns one frame of a room into a picture in memory and checks pictures against the sprite sheet.
 * The sheet is loaded once and shared; a room's frame is drawn by GL into a render buffer and read
 * back. Expected colours come from an integer model of tint and blend, used both to compare a
 * picture with a sheet rectangle and to paint reference pictures. Callers must make sure that the
 * sheet is usable first, since the pixel functions index into it without checking.
 */
#include "RoomPicture.h"

#include "GameWorld.h"
#include "GlWindow.h"
#include "TorvaFramework/render/GL.h"
#include "TorvaFramework/render/RenderBuffer.h"
#include "TorvaFramework/render/Renderer.h"
#include "TorvaFramework/render/ShaderProgram.h"
#include "TorvaFramework/render/Texture.h"
#include "game/Assets.h"
#include "game/scTarvikRoom.h"

#include <algorithm>
#include <cstdlib>
#include <stb_image.h>

namespace {

constexpr int kImageWidth = 480;
constexpr int kImageHeight = 320;
// The shader's product and the blend each round once.
constexpr int kRounding = 3;

Picture loadSheet() {
    Picture p;
    int channels = 0;
    unsigned char* pixels =
        stbi_load(TQ_BINARY_DIR "/res/ostrel.png", &p.width, &p.height, &channels, 4);
    if (pixels) {
        p.rgba.assign(pixels, pixels + static_cast<std::size_t>(p.width) * p.height * 4);
        stbi_image_free(pixels);
    }
    return p;
}

} // namespace

const Picture& sheetPicture() {
    // Loaded at the first call and kept to the end of the program, so references to it stay valid.
    static const Picture sheet = loadSheet();
    return sheet;
}

bool sheetUsable() {
    return haveSheet() && sheetPicture().width == kSheetSize && sheetPicture().height == kSheetSize;
}

const SheetSprite* layoutOf(const Sprite* sprite) {
    for (const SheetSprite& s : sheetSprites()) {
        // A null sprite is ruled out first, or it would match any slot that is still empty.
        if (sprite && *spriteSlot(s.name) == sprite)
            return &s;
    }
    return nullptr;
}

Picture drawRoomFrame(scTarvikRoom& room, RenderBuffer& target) {
    theRenderer->bindTarget(&target);
    theRenderer->setView(0, 0, kImageWidth, kImageHeight, kImageWidth, kImageHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(megashader->programName);
    glBindTexture(GL_TEXTURE_2D, tex_sheet->textureName);
    runFrame(room);
    theRenderer->setView(0, 0, kImageWidth, kImageHeight, kImageWidth, kImageHeight);
    // GL counts rows from the bottom, and the image lies at the top of the target: with a height
    // of 512, reading would start at row 192. This must happen before the target is unbound.
    const std::vector<std::uint8_t> raw =
        readPixels(0, target.height - kImageHeight, kImageWidth, kImageHeight);
    theRenderer->bindTarget(nullptr);
    Picture p;
    p.width = kImageWidth;
    p.height = kImageHeight;
    p.rgba.resize(raw.size());
    const std::size_t row = static_cast<std::size_t>(kImageWidth) * 4;
    // Turns the rows over: row 0 of the picture is row 319 of the data.
    for (int y = 0; y < kImageHeight; ++y)
        std::copy_n(&raw[static_cast<std::size_t>(kImageHeight - 1 - y) * row], row,
                    &p.rgba[static_cast<std::size_t>(y) * row]);
    return p;
}

namespace {

// One channel of the sheet pixel `s` tinted and blended over `below`.
int blended(const std::uint8_t* s, int channel, std::uint32_t tint, int below) {
    // Each division drops the fraction. A sheet value of 200 under tint 0x80 gives 200 * 128 / 255
    // = 100; with opaque alpha tinted 0x80 and 50 below, the result is (100 * 128 + 50 * 127) /
    // 255 = 75.
    const int tinted = s[channel] * static_cast<int>((tint >> (16 - 8 * channel)) & 0xFF) / 255;
    const int alpha = s[3] * static_cast<int>(tint >> 24) / 255;
    return (tinted * alpha + below * (255 - alpha)) / 255;
}

// pixelsOff, stopping once `enough` pixels were off.
int countOff(const Picture& image, int x, int y, const SheetRect& from, std::uint32_t tint,
             const Picture* under, const Area& hole, int enough) {
    const Picture& sheet = sheetPicture();
    int off = 0;
    for (int py = 0; py < from.h; ++py) {
        for (int px = 0; px < from.w; ++px) {
            const int ix = x + px;
            const int iy = y + py;
            if (ix < 0 || iy < 0 || ix >= image.width || iy >= image.height ||
                hole.contains(ix, iy))
                continue;
            const std::uint8_t* s = sheet.at(from.x + px, from.y + py);
            const std::uint8_t* d = image.at(ix, iy);
            for (int c = 0; c < 3; ++c) {
                const int expected = blended(s, c, tint, under ? under->at(ix, iy)[c] : 0);
                if (std::abs(d[c] - expected) > kRounding) {
                    if (++off == enough)
                        return off;
                    // One channel is enough: a pixel counts once.
                    break;
                }
            }
        }
    }
    return off;
}

} // namespace

int pixelsOff(const Picture& image, int x, int y, const SheetRect& from, std::uint32_t tint,
              const Picture* under, const Area& hole) {
    // The count never equals -1, so nothing stops it early.
    return countOff(image, x, y, from, tint, under, hole, -1);
}

Picture blackImage() {
    Picture p;
    p.width = kImageWidth;
    p.height = kImageHeight;
    p.rgba.assign(static_cast<std::size_t>(kImageWidth) * kImageHeight * 4, 0);
    return p;
}

void paint(Picture& canvas, int x, int y, const SheetRect& from, std::uint32_t tint) {
    const Picture& sheet = sheetPicture();
    for (int py = 0; py < from.h; ++py) {
        for (int px = 0; px < from.w; ++px) {
            const int ix = x + px;
            const int iy = y + py;
            if (ix < 0 || iy < 0 || ix >= canvas.width || iy >= canvas.height)
                continue;
            const std::uint8_t* s = sheet.at(from.x + px, from.y + py);
            std::uint8_t* d = &canvas.rgba[(static_cast<std::size_t>(iy) * canvas.width + ix) * 4];
            // d is read as the ground and then overwritten, so later pictures cover earlier ones;
            // alpha stays as it was.
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<std::uint8_t>(blended(s, c, tint, d[c]));
        }
    }
}

std::vector<Shown> whatShows(const Picture& image, int x, int y, const SheetSprite& sprite,
                             const std::uint32_t (&palette)[4], const Picture* under,
                             const Area& hole) {
    std::vector<Shown> found;
    for (int f = 0; f < static_cast<int>(sprite.frames.size()); ++f) {
        for (std::uint32_t colour : palette) {
            const Shown candidate{f, colour};
            // Equal colours in the palette give one entry. With enough = 1 the comparison ends at
            // the first wrong pixel. A frame with nothing left to compare, wholly outside the
            // image or inside the hole, counts as shown.
            if (std::find(found.begin(), found.end(), candidate) == found.end() &&
                countOff(image, x, y, sprite.frames[f], colour, under, hole, 1) == 0)
                found.push_back(candidate);
        }
    }
    return found;
}
