#pragma once

#include <cstdint>
#include <vector>

// Measures a run of consecutive frames the way the three-flashes rule for photosensitive
// viewers does. Every pixel's relative luminance (linear sRGB, 0..1) is followed over the
// run: a change of at least 0.10 away from its last turning point, where the darker side
// lies below 0.80, is a transition; two opposing transitions are one flash. A one-second
// period is `framesPerSecond` frame-to-frame steps. Besides the flashes per pixel, the
// meter tells which share of an area (the play field) changes by 0.10 or more between two
// consecutive frames, that is how much of it changes together.
struct FlashArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct FlashReport {
    int frames = 0;
    // Most flashes of a single pixel within any one-second period, and that pixel.
    int worstFlashes = 0;
    int worstX = -1;
    int worstY = -1;
    // Pixels that reach a luminance of 0.10 at some frame: those that could flash at all.
    int drawnPixels = 0;
    // Of the drawn pixels, the share with more than three flashes in some one-second
    // period, and their mean flashes per second over the whole run.
    double shareOverThree = 0;
    double meanFlashesPerSecond = 0;
    // The largest share of the area changing together from one frame to the next
    // (0..1), and the frame that showed it.
    double largestTogether = 0;
    int largestTogetherFrame = -1;
};

class FlashMeter {
  public:
    static constexpr float kStep = 0.10f;        // smallest luminance change that counts
    static constexpr float kDarkerBelow = 0.80f; // the darker side must lie below this
    static constexpr int kFlashLimit = 3;        // flashes per second that are still safe

    // Frames of width x height pixels; the area defaults to the whole frame.
    FlashMeter(int width, int height, int framesPerSecond = 30);

    void setArea(const FlashArea& area);

    // One frame, top row first, `channels` bytes per pixel (3: RGB, 4: RGBA with the
    // alpha ignored), rows without padding.
    void addFrame(const std::uint8_t* pixels, int channels);

    FlashReport report() const;

    // Relative luminance of an sRGB colour.
    static float luminance(std::uint8_t r, std::uint8_t g, std::uint8_t b);

  private:
    struct Pixel {
        float last = 0;    // luminance in the previous frame
        float extreme = 0; // last turning point, once a transition has been seen
        float low = 0;     // range seen before the first transition
        float high = 0;
        std::int8_t direction = 0; // of the last transition: +1 up, -1 down, 0 none yet
        std::uint8_t worst = 0;
        bool drawn = false;
        std::uint32_t transitions = 0;
        std::uint16_t recentCount = 0; // entries of the ring in use
        std::uint16_t recentHead = 0;  // oldest entry
    };

    bool followPixel(Pixel& pixel, std::size_t index, float now);
    void noteTransition(Pixel& pixel, std::size_t index);

    int width_;
    int height_;
    int framesPerSecond_;
    FlashArea area_;
    int frames_ = 0;
    std::vector<Pixel> pixels_;
    // Per pixel, the frame numbers of its transitions within the last second (a ring of
    // framesPerSecond entries: a second holds at most that many).
    std::vector<std::uint16_t> recent_;
    double largestTogether_ = 0;
    int largestTogetherFrame_ = -1;
};
