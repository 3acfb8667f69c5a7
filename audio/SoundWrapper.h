#pragma once

#include <AL/al.h>
#include <string>

// One registered sound: its own OpenAL source, so a sound plays as a single instance.
struct SoundWrapper {
    ALuint source = 0;
    // The path of its buffer while that has no samples yet (a source can only be given a
    // buffer that holds them); empty once the buffer is attached.
    std::string waitingFor;
};
