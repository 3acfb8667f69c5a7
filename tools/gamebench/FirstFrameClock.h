#pragma once

#include <string>
#include <vector>

// Start-up timed from outside: the benchmark starts a program and the program, once its
// first frame is presented, prints the monotonic clock on its standard output. The clock
// is the system's, so the two readings compare across processes, and every program is
// timed the same way (process creation, loading of its libraries and all).

// Prints "first-frame <monotonic ns> <CPU ns>" and flushes; called right after the first
// present. The CPU time is the process's, all its threads: on a loaded machine the wall
// time mostly says how long the program waited for a core, the CPU time what it did.
void reportFirstFrame();

struct FirstFrame {
    double seconds = -1;    // from just before the start to the presented first frame
    double cpuSeconds = -1; // CPU time the program had used by then
};

// Starts `program` with `args`, reads its report and waits for it to end. Negative
// figures when the program did not report.
FirstFrame timeFirstFrame(const std::string& program, const std::vector<std::string>& args);
