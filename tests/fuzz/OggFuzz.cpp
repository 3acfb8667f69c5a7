// The Ogg check and the decoder on any bytes, with a budget small enough that a stream
// stating a great length is refused quickly, as the game refuses it. Almost every
// mutation breaks a page checksum, which the check refuses at once; so each input is
// also tried with its checksums made right again, the way a crafted file would have
// them, and that copy goes on into the decoder.
#include "audio/OggDecoder.h"

#include <cstddef>
#include <cstdint>
#include <ogg/ogg.h>
#include <vector>

namespace {

void resealPages(std::vector<unsigned char>& bytes) {
    std::size_t at = 0;
    while (at + 27 <= bytes.size() && bytes[at] == 'O' && bytes[at + 1] == 'g' &&
           bytes[at + 2] == 'g' && bytes[at + 3] == 'S') {
        const std::size_t segments = bytes[at + 26];
        const std::size_t headerLength = 27 + segments;
        if (at + headerLength > bytes.size())
            return;
        std::size_t bodyLength = 0;
        for (std::size_t i = 0; i < segments; ++i)
            bodyLength += bytes[at + 27 + i];
        if (at + headerLength + bodyLength > bytes.size())
            return;
        ogg_page page;
        page.header = &bytes[at];
        page.header_len = static_cast<long>(headerLength);
        page.body = bytes.data() + at + headerLength;
        page.body_len = static_cast<long>(bodyLength);
        ogg_page_checksum_set(&page);
        at += headerLength + bodyLength;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // 256 K values (512 KB): three seconds of stereo, the seeds' length many times over.
    // A larger budget lets every mutated silence bomb fill megabytes of samples a run.
    constexpr std::size_t kBudget = std::size_t(1) << 18;
    decodeOggVorbis(reinterpret_cast<const char*>(data), size, kBudget);
    // Exactly `size` bytes on the heap, so a read past the end is caught.
    std::vector<unsigned char> sealed(data, data + size);
    resealPages(sealed);
    decodeOggVorbis(reinterpret_cast<const char*>(sealed.data()), sealed.size(), kBudget);
    return 0;
}
