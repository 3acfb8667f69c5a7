#include "AudioDeviceAhead.h"

#include <thread>

namespace {

class Opener {
  public:
    void start() {
        if (started)
            return;
        started = true;
        thread = std::thread([this] {
            opened.device = alcOpenDevice(nullptr);
            if (opened.device)
                opened.context = alcCreateContext(opened.device, nullptr);
        });
    }

    std::optional<OpenedAudio> take() {
        if (!thread.joinable())
            return std::nullopt;
        thread.join(); // after which `opened` is this thread's to read
        return opened;
    }

    // A program that ends before initaudio still waits for the opening.
    ~Opener() {
        if (thread.joinable())
            thread.join();
    }

  private:
    bool started = false;
    OpenedAudio opened;
    std::thread thread;
};

Opener g_opener;

} // namespace

void openAudioDeviceAhead() {
#ifdef __EMSCRIPTEN__
    // The web build has no threads; there initaudio opens the device itself, as before.
#else
    g_opener.start();
#endif
}

std::optional<OpenedAudio> takeAudioOpenedAhead() {
    return g_opener.take();
}
