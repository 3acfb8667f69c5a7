#pragma once

#include "ReplayScript.h"

namespace Torva {
class Program;
}

// Hands the keyboard the script's key events of `frame`, in the order they were
// written, before that frame runs: where the loop hands a player's keys to it. Nothing
// happens while the program has no keyboard yet.
void deliverScriptKeys(const ReplayScript& script, int frame, Torva::Program& program);
