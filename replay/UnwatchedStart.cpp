/*
 * Fixes what a tool's run starts from: constant seed and hour sources, a silent message presenter
 * when unwatched, and assets already being fetched.
 */
#include "UnwatchedStart.h"

#include "TorvaFramework/MessageBox.h"
#include "game/Assets.h"
#include "game/GameClock.h"
#include "game/RandomSeed.h"

void holdClock(unsigned seed, int hour) {
    setSeedSource([seed] { return seed; });
    setHourSource([hour] { return hour; });
}

Torva::Program& readyGame(bool unwatched) {
    if (unwatched)
        setMessagePresenter([](const std::string&, const std::string&) {});
    Torva::Program& program = *getProgram();
    prefetchAssets();
    return program;
}
