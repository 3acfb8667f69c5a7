// The replay script reader on any bytes. A script it takes is written out and read back,
// which must give the same script again: the recording a player makes of a bug must
// replay as it was played.
#include "replay/ReplayScript.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ReplayScript script;
    std::string error;
    if (!parseReplayScript(text, script, error))
        return 0;
    const std::string written = writeReplayScript(script);
    ReplayScript back;
    if (!parseReplayScript(written, back, error))
        std::abort(); // a written script that does not read
    if (writeReplayScript(back) != written || back.frames != script.frames ||
        back.seed != script.seed || back.hour != script.hour ||
        back.events.size() != script.events.size() || back.shots != script.shots)
        std::abort(); // read back as another script
    return 0;
}
