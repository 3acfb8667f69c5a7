// The sheet's way in on any bytes: the PNG signature and header, then the decoder for a
// picture of a size the fuzzer can afford.
#include "TorvaFramework/render/PngImage.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pngHeaderSize(data, size);
    decodePng(data, size, 1024);
    return 0;
}
