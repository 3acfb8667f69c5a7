/*
 * Follows the brightness of each pixel through a run of frames and counts how often it swings up
 * and down, and how much of a chosen area changes at the same moment. Frames must arrive in order
 * through addFrame, which sends each pixel's luminance to followPixel; when that sees a swing,
 * noteTransition enters it in the pixel's one-second ring and updates its worst count. The area
 * only affects frames added after it is set. report just reads what was gathered, so it may be
 * called between frames.
 */
#include "FlashMeter.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Linear light of each sRGB byte value.
const std::array<float, 256>& linearTable() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            // Bytes up to 10 take the straight part of the curve (10 / 255 = 0.0392); 11 gives
            // 0.0431 and takes the power part.
            t[i] =
                static_cast<float>(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
        return t;
    }();
    return table;
}

} // namespace

// The clamped members feed the area and both buffers, so their order of declaration in the class
// matters. A rate of at least 1 keeps the ring's modulo and the divisions in report away from
// zero.
FlashMeter::FlashMeter(int width, int height, int framesPerSecond)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      framesPerSecond_(std::max(framesPerSecond, 1)), area_{0, 0, width_, height_},
      pixels_(static_cast<std::size_t>(width_) * height_),
      recent_(pixels_.size() * static_cast<std::size_t>(framesPerSecond_)) {}

void FlashMeter::setArea(const FlashArea& area) {
    // Clipped to the frame, so a careless rectangle never reads outside it.
    const int left = std::clamp(area.x, 0, width_);
    const int top = std::clamp(area.y, 0, height_);
    // Using left as the lower bound keeps the width from going negative. In a frame 100 wide, x =
    // -10 with width 30 gives left 0 and right 20, so 20 columns remain.
    const int right = std::clamp(area.x + std::max(area.width, 0), left, width_);
    const int bottom = std::clamp(area.y + std::max(area.height, 0), top, height_);
    area_ = {left, top, right - left, bottom - top};
}

float FlashMeter::luminance(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const std::array<float, 256>& linear = linearTable();
    // The weights add up to 1, so white gives 1. Pure blue gives only 0.0722, less than kStep, so
    // blue flickering on black is never a transition.
    return 0.2126f * linear[r] + 0.7152f * linear[g] + 0.0722f * linear[b];
}

void FlashMeter::addFrame(const std::uint8_t* pixels, int channels) {
    // A refused frame does not advance frames_, so for the one-second period it never happened.
    if (!pixels || channels < 3)
        return;
    long together = 0;
    for (int y = 0; y < height_; ++y) {
        const bool rowInArea = y >= area_.y && y < area_.y + area_.height;
        for (int x = 0; x < width_; ++x) {
            const std::size_t index = static_cast<std::size_t>(y) * width_ + x;
            const std::uint8_t* p = pixels + index * channels;
            const float now = luminance(p[0], p[1], p[2]);
            Pixel& pixel = pixels_[index];
            // Must run for pixels outside the area too, since the flash counts cover the whole
            // frame; the area limits only the share changing together.
            const bool changed = followPixel(pixel, index, now);
            if (changed && rowInArea && x >= area_.x && x < area_.x + area_.width)
                ++together;
        }
    }
    const long areaPixels = static_cast<long>(area_.width) * area_.height;
    if (frames_ > 0 && areaPixels > 0) {
        const double share = static_cast<double>(together) / static_cast<double>(areaPixels);
        // The test for a negative frame records the first comparison even if nothing changed.
        // After that, a tie keeps the earlier frame.
        if (share > largestTogether_ || largestTogetherFrame_ < 0) {
            largestTogether_ = share;
            largestTogetherFrame_ = frames_;
        }
    }
    // Counted last, because followPixel and noteTransition use frames_ as the number of the
    // current frame, starting at 0.
    ++frames_;
}

// Takes the pixel's luminance in the new frame; answers whether it changed by a step
// that counts against the previous frame.
bool FlashMeter::followPixel(Pixel& pixel, std::size_t index, float now) {
    if (now >= kStep)
        pixel.drawn = true;
    if (frames_ == 0) {
        pixel.last = pixel.extreme = pixel.low = pixel.high = now;
        return false;
    }
    const float before = pixel.last;
    pixel.last = now;

    // Until the first transition there is no turning point, so the range seen so far stands in.
    // Values of 0.20, 0.26 and 0.32 make a rise at the third frame (0.12 above the low), though no
    // single step reached 0.10.
    if (pixel.direction == 0) {
        pixel.low = std::min(pixel.low, now);
        pixel.high = std::max(pixel.high, now);
        if (now - pixel.low >= kStep && pixel.low < kDarkerBelow) {
            pixel.direction = 1;
            pixel.extreme = now;
            noteTransition(pixel, index);
        } else if (pixel.high - now >= kStep && now < kDarkerBelow) {
            pixel.direction = -1;
            pixel.extreme = now;
            noteTransition(pixel, index);
        }
    } else if (pixel.direction > 0) {
        // Small dips leave the extreme alone, so they add up: after a peak of 0.50, 0.45 changes
        // nothing, but 0.38 lies 0.12 below the peak and turns the direction.
        if (now > pixel.extreme) {
            pixel.extreme = now; // still rising: the same transition goes on
        } else if (pixel.extreme - now >= kStep && now < kDarkerBelow) {
            pixel.direction = -1;
            pixel.extreme = now;
            noteTransition(pixel, index);
        }
    } else {
        if (now < pixel.extreme) {
            pixel.extreme = now;
        } else if (now - pixel.extreme >= kStep && pixel.extreme < kDarkerBelow) {
            pixel.direction = 1;
            pixel.extreme = now;
            noteTransition(pixel, index);
        }
    }
    // Looks at two neighbouring frames only, apart from the transitions: 0.2, 0.4, 0.6 answers
    // true twice but is one transition, while a slow fade can be a transition and answer false.
    return std::fabs(now - before) >= kStep && std::min(now, before) < kDarkerBelow;
}

void FlashMeter::noteTransition(Pixel& pixel, std::size_t index) {
    ++pixel.transitions;
    // The transition lies between frames_ - 1 and frames_; a one-second period holds
    // framesPerSecond_ such steps. Frame numbers wrap at 16 bits; differences stay right.
    const auto now = static_cast<std::uint16_t>(frames_);
    std::uint16_t* ring = &recent_[index * static_cast<std::size_t>(framesPerSecond_)];
    // At 30 frames per second a transition at frame 10 still counts at frame 39 and is dropped at
    // frame 40.
    while (pixel.recentCount > 0 &&
           static_cast<std::uint16_t>(now - ring[pixel.recentHead]) >= framesPerSecond_) {
        pixel.recentHead = static_cast<std::uint16_t>((pixel.recentHead + 1) % framesPerSecond_);
        --pixel.recentCount;
    }
    // Writes behind the newest entry and wraps round: with 30 slots, head 28 and 4 entries, the
    // new one goes to slot 2.
    ring[(pixel.recentHead + pixel.recentCount) % framesPerSecond_] = now;
    ++pixel.recentCount;
    // An unpaired transition is dropped: 7 give 3 flashes, 8 give 4, which is over kFlashLimit.
    const int flashes = pixel.recentCount / 2; // a flash is a pair of opposing transitions
    if (flashes > pixel.worst)
        pixel.worst = static_cast<std::uint8_t>(flashes);
}

FlashReport FlashMeter::report() const {
    FlashReport r;
    r.frames = frames_;
    r.largestTogether = largestTogether_;
    r.largestTogetherFrame = largestTogetherFrame_;
    // Time is counted in steps between frames: 31 frames at 30 per second last one second.
    const double seconds = frames_ > 1 ? (frames_ - 1) / static_cast<double>(framesPerSecond_) : 0;
    long over = 0;
    double flashesPerSecond = 0;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const Pixel& pixel = pixels_[static_cast<std::size_t>(y) * width_ + x];
            if (pixel.worst > r.worstFlashes) {
                r.worstFlashes = pixel.worst;
                r.worstX = x;
                r.worstY = y;
            }
            if (!pixel.drawn)
                continue;
            ++r.drawnPixels;
            if (pixel.worst > kFlashLimit)
                ++over;
            if (seconds > 0)
                flashesPerSecond += pixel.transitions / 2.0 / seconds;
        }
    }
    if (r.drawnPixels > 0) {
        r.shareOverThree = static_cast<double>(over) / r.drawnPixels;
        r.meanFlashesPerSecond = flashesPerSecond / r.drawnPixels;
    }
    return r;
}
