#pragma once

#include <string>

// tarvik-bench --route FILE: plays the checker's winning route through the real game,
// the title to the ending, without the frame-rate limit: the work time of every frame
// (p50, p99, the maximum) and what happened in the five slowest, with the process's CPU
// time per frame beside it; then, after the restart, 20 s of the same route at 30
// frames per second for the CPU time a frame costs. Ends the process when it has
// printed its figures; returns only on failure, with the exit status.
int playRoute(const std::string& routeFile);
