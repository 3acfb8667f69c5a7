#pragma once

#include <string>
#include <vector>

// The work time of every frame of a run and what happened in it, so the slow frames can
// be named rather than averaged away.
class FrameProfile {
  public:
    struct Frame {
        int number = 0;
        double seconds = 0;
        std::string what; // empty for a frame in which nothing was noticed
    };

    void add(int number, double seconds, std::string what);

    std::size_t count() const { return frames.size(); }
    // The frame time below which `fraction` (0..1) of the frames lie, nearest rank.
    double percentile(double fraction) const;
    double worst() const;
    // The `n` slowest frames, slowest first.
    std::vector<Frame> slowest(std::size_t n) const;
    // How many frames took longer than `seconds`.
    std::size_t over(double seconds) const;

  private:
    std::vector<Frame> frames;
};
