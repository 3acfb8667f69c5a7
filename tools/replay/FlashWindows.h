#pragma once

#include "FlashMeter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The replay's flash meter: frame ranges given as --flash-meter FIRST-LAST, each measured
// on the game's 480 x 320 image (what the window shows, at half size) and reported as
// one "replay: flashes ..." line once its last frame has run.
class FlashWindows {
  public:
    static constexpr int kImageWidth = 480;
    static constexpr int kImageHeight = 320;

    // Reads "FIRST-LAST" (frame numbers of the script, FIRST >= 1, at least two frames);
    // false with a message when it cannot.
    bool add(const std::string& range, std::string& error);
    bool empty() const { return windows_.empty(); }
    // Whether any range wants the image of this frame.
    bool wants(int frame) const;
    // The image after `frame`, RGB(A) top row first; reports ranges that end here.
    void measure(int frame, const std::uint8_t* image, int channels);

  private:
    struct Window {
        int first;
        int last;
        std::unique_ptr<FlashMeter> meter;
    };
    std::vector<Window> windows_;
};

// The report line for frames first..last.
std::string flashLine(int first, int last, const FlashReport& report);
