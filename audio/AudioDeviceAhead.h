#pragma once

#include <AL/alc.h>
#include <optional>

// The output device opened, and its context made, on a thread of their own while the
// window is made. Making the context starts OpenAL Soft's mixer, about 10 ms here; on a
// desktop reaching a sound server can take longer. initaudio takes them.

struct OpenedAudio {
    ALCdevice* device = nullptr;   // none when no device could be opened
    ALCcontext* context = nullptr; // none without a device, or when it could not be made
};

// Starts the opening; later calls do nothing.
void openAudioDeviceAhead();

// What the opening gave, waiting for it if need be; nothing when it was never started or
// was already taken.
std::optional<OpenedAudio> takeAudioOpenedAhead();
