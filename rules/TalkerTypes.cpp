/*
 * Keeps the talker types in one fixed table, searched by exact text or walked by index, and
 * decides from voice and hour whether a talker is there.
 */
#include "TalkerTypes.h"

#include <cstring>

namespace {

const TalkerType kTalkerTypes[] = {
    {"bird", "spr_bird", kTweetVoice},   {"mouse", "spr_mouse", kSqueakVoice},
    {"talker", nullptr, kTalkVoice},     {"", nullptr, kTalkVoice},
    {"olen", "spr_olen", kHumanVoice},   {"venuz", "spr_venuz", kYoVoice},
    {"bat", "spr_bat", kScreechVoice},   {"mermaid", "spr_mermaid", kTalkVoice},
    {"robot", "spr_robot", kRobotVoice}, {"computer", nullptr, kRobotVoice},
    {"king", "spr_king", kTalkVoice},    {"guy", "spr_guy", kTalkVoice},
    {"vat", nullptr, kScreechVoice},     {"ghost", "spr_ghost", kGhostlyVoice},
};

} // namespace

// The result points into the static table, so it stays valid for the whole run.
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

// The index is not checked: it must be from 0 to talkerTypeCount() - 1.
const TalkerType& talkerTypeAt(int index) {
    return kTalkerTypes[index];
}

// The span crosses midnight, hence "or": 21 and 5 pass, 20 and 6 do not.
bool isGhostHour(int hour) {
    return hour > 20 || hour < 6;
}

bool isTalkerPresent(std::int32_t voice, int hour) {
    return voice != kGhostVoice || isGhostHour(hour);
}
