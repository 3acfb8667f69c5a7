#include "FramePacer.h"

namespace {
// Refresh callbacks wobble by a millisecond or two: a frame that is due this much later
// runs now rather than one refresh later. An eighth of a 30 Hz frame is a quarter of a
// 60 Hz refresh, small enough that a 120 Hz screen never runs two frames in a row.
constexpr double kEarlyFraction = 0.125;
} // namespace

FramePacer::FramePacer(double framesPerSecond)
    : interval(framesPerSecond > 0 ? 1000.0 / framesPerSecond : 0) {}

bool FramePacer::due(double nowMs) {
    if (!started || interval <= 0 || nowMs - next > interval) {
        started = true;
        next = nowMs + interval;
        return true;
    }
    if (nowMs < next - interval * kEarlyFraction)
        return false;
    next += interval;
    return true;
}
