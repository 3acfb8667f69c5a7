// The sheet's way in on any bytes: the PNG signature and header, the decoding budget
// worked out from the header, then the decoder, with the game's own side limit. The
// budget keeps every picture within a few hundred MB, which the run's memory cap
// (run-fuzz.sh) holds the decoder to.
#include "TorvaFramework/render/PngImage.h"
#include "TorvaFramework/render/Texture.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pngHeaderSize(data, size);
    pngDecodeBytes(data, size);
    decodePng(data, size, kMaxImageSide);
    return 0;
}
