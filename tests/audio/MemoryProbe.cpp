// Heap held for one registered minute of music once loading is over: what stays is the
// OpenAL buffer, the decoded samples and the file bytes being gone.
#include "OggFixture.h"
#include "TestFiles.h"
#include "audio/SoundEngine.h"

#include <cstdio>
#include <malloc.h>

namespace {

std::size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void probe(const char* title, const OggTone& tone, const TempDir& dir) {
    const std::string path = writeOggTone(dir.file(std::string(title) + ".ogg"), tone);
    const std::size_t before = heapInUse();
    addsound(path);
    const std::size_t after = heapInUse();
    const double pcm = 2.0 * tone.channels * tone.sampleRate * 60;
    std::fprintf(stderr, "%s: held %.2f MiB per minute (16-bit PCM alone %.2f MiB)\n", title,
                 double(after - before) / (1 << 20), pcm / (1 << 20));
}

} // namespace

int main() {
    initaudio();
    TempDir dir;
    probe("mono-22050", {1, 22050, 60 * 22050, 440.0, -1}, dir);
    probe("stereo-44100", {2, 44100, 60 * 44100, 440.0, -1}, dir);
    return 0;
}
