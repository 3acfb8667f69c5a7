// The Ogg check and the decoder on any bytes, with a budget small enough that a stream
// stating a great length is refused quickly, as the game refuses it.
#include "audio/OggDecoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kBudget = std::size_t(1) << 22; // 4 M values, 8 MB
    decodeOggVorbis(reinterpret_cast<const char*>(data), size, kBudget);
    return 0;
}
