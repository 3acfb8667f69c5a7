/*
 * Reads the process's time and peak memory from the system, and counts heap allocations by
 * replacing the global operator new of the program it is linked into.
 */
#include "CpuClock.h"

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <new>
#include <sys/resource.h>

namespace {

// Initialised at compile time, so allocations made by other static objects before main are counted
// as well.
std::atomic<long> g_allocations{0};

} // namespace

void* operator new(std::size_t size) {
    ++g_allocations;
    // malloc may answer a size of 0 with null, which would look like exhausted memory here.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

double seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double peakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in KiB.
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

long allocationCount() {
    return g_allocations.load();
}
