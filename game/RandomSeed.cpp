/*
 * Takes the seed from the installed function if there is one, otherwise from the clock.
 */
#include "RandomSeed.h"

#include <ctime>

namespace {
std::function<unsigned()> g_seedSource;
}

unsigned randomSeed() {
    if (g_seedSource)
        return g_seedSource();
    return static_cast<unsigned>(std::time(nullptr));
}

void setSeedSource(std::function<unsigned()> source) {
    g_seedSource = std::move(source);
}
