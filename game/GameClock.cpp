/*
 * Answers the hour from the source put in by setHourSource, or from the system's local time when
 * none is set.
 */
#include "GameClock.h"

#include <ctime>

namespace {
std::function<int()> g_hourSource;
}

int localHour() {
    if (g_hourSource)
        return g_hourSource();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_hour;
}

void setHourSource(std::function<int()> source) {
    g_hourSource = std::move(source);
}
