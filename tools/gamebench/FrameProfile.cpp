/*
 * Keeps the time of each frame and answers questions about the slow ones, sorting copies so that
 * the recorded order stays as it was.
 */
#include "FrameProfile.h"

#include <algorithm>
#include <cmath>

void FrameProfile::add(int number, double seconds, std::string what) {
    frames.push_back({number, seconds, std::move(what)});
}

double FrameProfile::percentile(double fraction) const {
    if (frames.empty())
        return 0;
    std::vector<double> times;
    times.reserve(frames.size());
    for (const Frame& f : frames)
        times.push_back(f.seconds);
    std::sort(times.begin(), times.end());
    // With 10 frames, a fraction of 0.95 gives rank 10, the slowest. A fraction of 0 gives rank 0
    // and is raised to the fastest frame.
    const double rank = std::ceil(fraction * static_cast<double>(times.size()));
    const std::size_t index = rank < 1 ? 0 : static_cast<std::size_t>(rank) - 1;
    return times[std::min(index, times.size() - 1)];
}

double FrameProfile::worst() const {
    return percentile(1.0);
}

std::vector<FrameProfile::Frame> FrameProfile::slowest(std::size_t n) const {
    std::vector<Frame> sorted = frames;
    // The stable sort leaves equally slow frames in the order they were added.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Frame& a, const Frame& b) { return a.seconds > b.seconds; });
    sorted.resize(std::min(n, sorted.size()));
    return sorted;
}

std::size_t FrameProfile::over(double seconds) const {
    return static_cast<std::size_t>(std::count_if(
        frames.begin(), frames.end(), [seconds](const Frame& f) { return f.seconds > seconds; }));
}
