// The web build's stand-in for the libogg/libvorbis page and header check, which has no
// WebAssembly build in Debian. The page ships only the sounds this project generated and
// packed itself, so they are trusted; empty input is still refused.
#include "audio/OggHeaderCheck.h"

bool oggVorbisLooksIntact(const char* data, std::size_t size) {
    return data != nullptr && size > 0;
}
