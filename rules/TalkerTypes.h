#pragma once

#include <cstdint>

// The voices a talker's phrases are typed in; each is a set of blips (the game's voice
// sets are in this order).
enum Voice : std::int32_t {
    kTalkVoice = 0,
    kTweetVoice = 1,
    kScreechVoice = 2,
    kSqueakVoice = 3,
    kHumanVoice = 4,
    kRobotVoice = 5,
    kYoVoice = 6,
    kGhostlyVoice = 7,
};

// The characters a room's talker "type" can name: the picture it is drawn with (none:
// invisible) and the voice its phrases are typed in.
struct TalkerType {
    const char* type;
    const char* picture; // the catalogue's sprite name; none for an invisible talker
    std::int32_t voice;
};

// A ghost is seen, and stands in the way, only at night.
constexpr std::int32_t kGhostVoice = kGhostlyVoice;
// In the town this voice plays the secret song when spoken to.
constexpr std::int32_t kStorytellerVoice = kHumanVoice;

// The character of a "type" (exact spelling); none for any other type, which still
// loads, as an invisible talker with the plain voice.
const TalkerType* findTalkerType(const char* type);

bool isKnownTalkerType(const char* type);

// Every known type in turn, for lists to choose from (the room editor's).
int talkerTypeCount();
const TalkerType& talkerTypeAt(int index);

// Ghosts walk from 21:00 to 05:59.
bool isGhostHour(int hour);

// An hour of the day and one of the night, for the checks and play-tests that stand for
// either.
constexpr int kDayHour = 12;
constexpr int kNightHour = 22;

// Whether a talker of this voice is there, seen and in the way, at the hour: a ghost only
// at the ghost hour, everyone else always.
bool isTalkerPresent(std::int32_t voice, int hour);
