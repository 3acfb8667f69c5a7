/*
 * Keeps a list of frame ranges, each with its own flash meter, and feeds every image to the ranges
 * that contain its frame. Ranges may overlap, since no meter is shared. A range prints its line
 * when its last frame is measured, so a run that stops earlier prints nothing for it.
 */
#include "FlashWindows.h"

#include <cstdio>
#include <sstream>

namespace {
// The play field inside the game's image, where the share changing together is measured.
constexpr FlashArea kPlayField = {16, 16, 288, 288};
} // namespace

bool FlashWindows::add(const std::string& range, std::string& error) {
    std::istringstream in(range);
    int first = 0;
    int last = 0;
    char dash = 0;
    // The dash is read as a character between two integers: 10-40 gives 10 and 40. Requiring the
    // end of the text refuses 10-40x, and 10--40 fails because its last is -40.
    if (!(in >> first >> dash >> last) || dash != '-' || !in.eof() || first < 1 || last <= first) {
        error = "--flash-meter needs FIRST-LAST, two frame numbers from 1 with LAST above FIRST";
        return false;
    }
    Window window{first, last, std::make_unique<FlashMeter>(kImageWidth, kImageHeight, 30)};
    window.meter->setArea(kPlayField);
    windows_.push_back(std::move(window));
    return true;
}

bool FlashWindows::wants(int frame) const {
    for (const Window& w : windows_) {
        if (frame >= w.first && frame <= w.last)
            return true;
    }
    return false;
}

void FlashWindows::measure(int frame, const std::uint8_t* image, int channels) {
    for (Window& w : windows_) {
        if (frame < w.first || frame > w.last)
            continue;
        w.meter->addFrame(image, channels);
        if (frame == w.last)
            std::printf("%s\n", flashLine(w.first, w.last, w.meter->report()).c_str());
    }
}

std::string flashLine(int first, int last, const FlashReport& r) {
    char line[320];
    // The shares are fractions, printed as percentages. The meter counts frames from the start of
    // its range, so index 12 in a range from 100 prints as 112; a negative index prints as -1.
    // This holds only if measure gets every frame of the range in order.
    std::snprintf(line, sizeof line,
                  "replay: flashes frames %d-%d worst %d per second at (%d, %d), "
                  "%.1f%% of %d drawn pixels over 3, mean %.2f per second, "
                  "play field changing together at most %.1f%% (frame %d)",
                  first, last, r.worstFlashes, r.worstX, r.worstY, 100.0 * r.shareOverThree,
                  r.drawnPixels, r.meanFlashesPerSecond, 100.0 * r.largestTogether,
                  r.largestTogetherFrame < 0 ? -1 : first + r.largestTogetherFrame);
    return line;
}
