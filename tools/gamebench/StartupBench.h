#pragma once

#include "FirstFrameClock.h"

// Start-up: the game's first frame against the floor (a bare window with the game's
// context, tarvik-bench-floor, presenting one frame) and against the decode floor.

constexpr int kStartupRuns = 3;

// Seconds since the process started, from the kernel's start time of this process.
double sinceProcessStart();

// The least start-up can cost: every file read once and decoded, nothing else.
double decodeFloor();

// The child of the start-up comparison (tarvik-bench --first-frame): the game up to its
// first presented frame, reported, then the process ends.
[[noreturn]] void firstFrameOnly();

// Floor and game started kStartupRuns times in turn, so that a change in the machine's
// load hits both; prints each run and gives the medians. False when one did not report.
bool compareStartup(FirstFrame& floorMedian, FirstFrame& gameMedian);
