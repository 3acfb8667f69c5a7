#include "AudioDeviceAhead.h"

#include "TorvaFramework/WorkAhead.h"

namespace {

// A program that ends before initaudio still waits for the opening.
Torva::WorkAhead<OpenedAudio> g_opening;

} // namespace

void openAudioDeviceAhead() {
    // Where there are no workers initaudio opens the device itself, as it always has.
    g_opening.start([] {
        OpenedAudio opened;
        opened.device = alcOpenDevice(nullptr);
        if (opened.device)
            opened.context = alcCreateContext(opened.device, nullptr);
        return opened;
    });
}

std::optional<OpenedAudio> takeAudioOpenedAhead() {
    return g_opening.take();
}
