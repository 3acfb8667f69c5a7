#pragma once

#include <functional>

// The local hour of the day, 0..23. Ghosts walk only at night, so the game asks the
// clock; tests and the replay runner put their own hour in.
int localHour();

// Replaces where the hour comes from; an empty function restores the real clock.
void setHourSource(std::function<int()> source);
