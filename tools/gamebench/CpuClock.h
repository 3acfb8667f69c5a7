#pragma once

#include <chrono>

// The clocks and counters the benchmark reads: wall time, the process's CPU time, heap
// allocations and peak memory.

using Clock = std::chrono::steady_clock;

// Wall seconds since `from`.
double seconds(Clock::time_point from);

// User and system CPU time of the process so far (getrusage).
double cpuSeconds();

// CPU time of every thread of the process, GL driver threads included, which the
// machine's load does not inflate the way it does wall time.
double processCpuSeconds();

// The process's peak resident memory.
double peakMiB();

// Calls of operator new so far, in any thread.
long allocationCount();
