// tarvik-sheetgen: turns the text pixel art in assets/sprites/ into the sprite sheet
// res/ostrel.png that the game cuts all of its pictures from.
//
//   tarvik-sheetgen --out ostrel.png [--complete] [--preview review.png [--region x y w h] [--zoom
//   n]]
//                   [--screen mock.png [--frame n]] files...
//
// --complete refuses a sheet in which a drawing of the layout is missing; the build
// uses it so a forgotten picture fails at once instead of showing up as a hole.
// --icons DIR writes the desktop icons drawn from the hero (DIR/16.png ... DIR/256.png).

#include "HeroIcon.h"
#include "ScreenMock.h"
#include "SheetImage.h"
#include "SpriteSource.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: tarvik-sheetgen --out sheet.png [--complete] [--preview review.png "
                 "[--region x y w h] [--zoom n]] [--screen mock.png [--frame n]] [--icons dir] "
                 "sources...\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string out;
    std::string preview;
    std::string screen;
    std::string icons;
    int frame = 0;
    int zoom = 2;
    SheetRect region{0, 0, SheetLayout::sheetSize, SheetLayout::sheetSize};
    bool complete = false;
    std::vector<std::string> sources;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (arg == "--preview" && i + 1 < argc) {
            preview = argv[++i];
        } else if (arg == "--region" && i + 4 < argc) {
            region = {std::atoi(argv[i + 1]), std::atoi(argv[i + 2]), std::atoi(argv[i + 3]),
                      std::atoi(argv[i + 4])};
            i += 4;
            if (region.w <= 0 || region.h <= 0 || region.w > 4096 || region.h > 4096)
                return usage();
        } else if (arg == "--icons" && i + 1 < argc) {
            icons = argv[++i];
        } else if (arg == "--screen" && i + 1 < argc) {
            screen = argv[++i];
        } else if (arg == "--frame" && i + 1 < argc) {
            frame = std::atoi(argv[++i]) % 3;
            if (frame < 0)
                return usage();
        } else if (arg == "--zoom" && i + 1 < argc) {
            zoom = std::atoi(argv[++i]);
            if (zoom < 1 || zoom > 8)
                return usage();
        } else if (arg == "--complete") {
            complete = true;
        } else if (!arg.empty() && arg[0] == '-') {
            return usage();
        } else {
            sources.push_back(arg);
        }
    }
    if ((out.empty() && preview.empty() && screen.empty() && icons.empty()) || sources.empty())
        return usage();

    SheetImage sheet;
    for (const std::string& path : sources) {
        std::vector<SpriteBlock> blocks;
        std::string error = parseSpriteFile(path, blocks);
        for (std::size_t b = 0; error.empty() && b < blocks.size(); ++b)
            error = sheet.place(blocks[b]);
        if (!error.empty()) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }
    if (complete) {
        const std::vector<std::string> missing = sheet.undrawn();
        for (const std::string& name : missing)
            std::fprintf(stderr, "tarvik-sheetgen: no drawing for %s\n", name.c_str());
        if (!missing.empty())
            return 1;
    }
    if (!out.empty() && !sheet.writePng(out)) {
        std::fprintf(stderr, "tarvik-sheetgen: cannot write %s\n", out.c_str());
        return 1;
    }
    if (!preview.empty() && !sheet.writePreview(preview, region, zoom)) {
        std::fprintf(stderr, "tarvik-sheetgen: cannot write %s\n", preview.c_str());
        return 1;
    }
    if (!screen.empty() && !writeScreenMock(screen, sheet.pixels(), frame)) {
        std::fprintf(stderr, "tarvik-sheetgen: cannot write %s\n", screen.c_str());
        return 1;
    }
    std::string error;
    if (!icons.empty() && !HeroIcon::writeAll(sheet.pixels(), icons, &error)) {
        std::fprintf(stderr, "tarvik-sheetgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
