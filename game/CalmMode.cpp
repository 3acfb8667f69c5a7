/*
 * Holds two program-wide switches, both false until set: whether calm colours are on, and which
 * control the title's hint names.
 */
#include "CalmMode.h"

#include <cstdio>

namespace {
bool g_calm = false;
bool g_hintNamesButton = false;
} // namespace

void setCalmMode(bool on) {
    g_calm = on;
}

bool calmMode() {
    return g_calm;
}

void toggleCalmMode() {
    g_calm = !g_calm;
    std::printf("calm colours %s\n", g_calm ? "on" : "off");
}

void setCalmHintNamesButton(bool button) {
    g_hintNamesButton = button;
}

bool calmHintNamesButton() {
    return g_hintNamesButton;
}
