#pragma once

#include <AL/al.h>

// One registered sound: its own OpenAL source, so a sound plays as a single instance.
struct SoundWrapper {
    ALuint source = 0;
};
