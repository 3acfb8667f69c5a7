#pragma once

#include <AL/al.h>

// One decoded file, shared by every sound registered from the same path. The samples
// and the decoder are gone once the OpenAL buffer holds the data: nothing reads them
// again, and keeping them would double the memory of every song.
struct SoundBuffer {
    ALuint buffer = 0; // 0 when the file failed to load (and always without a device)
    bool loaded = false;
    // A song of the start-up known to decode whose samples the prefetch worker still holds
    // or is still decoding; they go into the buffer when one of its sounds is first played.
    bool pending = false;
};
