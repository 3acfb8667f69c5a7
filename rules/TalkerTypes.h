#pragma once

#include <cstdint>

// The characters a room's talker "type" can name: the picture it is drawn with (none:
// invisible) and the voice its phrases are typed in. Voices: 0 talk, 1 tweet,
// 2 screech, 3 squeak, 4 human, 5 robot, 6 yo, 7 ghost.
struct TalkerType {
    const char* type;
    const char* picture; // the catalogue's sprite name; none for an invisible talker
    std::int32_t voice;
};

// A ghost is seen, and stands in the way, only at night.
constexpr std::int32_t kGhostVoice = 7;
// In the town this voice plays the secret song when spoken to.
constexpr std::int32_t kStorytellerVoice = 4;

// The character of a "type" (exact spelling); none for any other type, which still
// loads, as an invisible talker with the plain voice.
const TalkerType* findTalkerType(const char* type);

bool isKnownTalkerType(const char* type);

// Every known type in turn, for lists to choose from (the room editor's).
int talkerTypeCount();
const TalkerType& talkerTypeAt(int index);

// Ghosts walk from 21:00 to 05:59.
bool isGhostHour(int hour);
