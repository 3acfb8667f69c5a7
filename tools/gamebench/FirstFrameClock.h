#pragma once

#include <string>
#include <vector>

// Start-up timed from outside: the benchmark starts a program and the program, once its
// first frame is presented, prints the monotonic clock on its standard output. The clock
// is the system's, so the two readings compare across processes, and every program is
// timed the same way (process creation, loading of its libraries and all).

// Prints "first-frame <nanoseconds>" and flushes; called right after the first present.
void reportFirstFrame();

// Starts `program` with `args`, reads its report and waits for it to end. The seconds
// from just before the start to the presented first frame, or a negative number when
// the program did not report.
double secondsToFirstFrame(const std::string& program, const std::vector<std::string>& args);
