/*
 * Keeps the table of talker characters and searches it by exact type name, from the first row on;
 * the type passed in must not be null, since strcmp reads it.
 */
#include "TalkerTypes.h"

#include <cstring>

namespace {

const TalkerType kTalkerTypes[] = {
    {"bird", "spr_bird", 1},  {"mouse", "spr_mouse", 3},     {"talker", nullptr, 0},
    {"", nullptr, 0},         {"olen", "spr_olen", 4},       {"venuz", "spr_venuz", 6},
    {"bat", "spr_bat", 2},    {"mermaid", "spr_mermaid", 0}, {"robot", "spr_robot", 5},
    {"computer", nullptr, 5}, {"king", "spr_king", 0},       {"guy", "spr_guy", 0},
    {"vat", nullptr, 2},      {"ghost", "spr_ghost", 7},
};

} // namespace

const TalkerType* findTalkerType(const char* type) {
    for (const TalkerType& t : kTalkerTypes) {
        if (std::strcmp(t.type, type) == 0)
            return &t;
    }
    return nullptr;
}

bool isKnownTalkerType(const char* type) {
    return findTalkerType(type) != nullptr;
}

int talkerTypeCount() {
    return static_cast<int>(sizeof kTalkerTypes / sizeof kTalkerTypes[0]);
}

// The index is not checked: it must lie in 0..talkerTypeCount() - 1.
const TalkerType& talkerTypeAt(int index) {
    return kTalkerTypes[index];
}

// The night spans midnight, hence the "or": 21 and 3 are inside, 20 and 6 outside.
bool isGhostHour(int hour) {
    return hour > 20 || hour < 6;
}
