#pragma once

// Decides, each time the browser offers to draw (once per screen refresh, whatever the
// screen's rate), whether a game frame runs now. Frames run at the given rate on average
// and never more than one per offer; after a pause longer than a frame (a hidden tab,
// a stall) the pace starts over instead of catching up with a burst of frames.
class FramePacer {
  public:
    explicit FramePacer(double framesPerSecond);

    // `nowMs`: a monotonic time in milliseconds. True when a frame is due.
    bool due(double nowMs);

  private:
    double interval;
    double next = 0;
    bool started = false;
};
