#pragma once

#include "OggDecoder.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// Sound files read and decoded on one worker thread ahead of their registration, so that
// start-up decodes while the window and its GL context are being made. Only the reading
// and decoding move: addsound still registers every sound on the main thread, in its
// order, with its trace, its ids and its messages for bad files.
//
// The worker takes the files in the order given and budgets decoded audio the way
// addsound would if they were registered in that order from an empty engine; a result is
// handed out only for that same budget and while the file is still the one read, so
// prefetching never changes what addsound answers. Nothing is read or decoded twice when
// the files are registered in the order given.

// What the worker made of one file: the sound, or nothing for a file that cannot be read
// or decoded (with the decoder's trace line, if it had one, in `refusal`).
struct PrefetchedSound {
    std::optional<DecodedSound> sound;
    std::string refusal;
};

// Starts the worker on `paths` (resource paths, in registration order). A second call
// while a prefetch is under way is ignored.
void prefetchSounds(std::vector<std::string> paths);

// The worker's result for `path`, waiting for it if need be, when the file was
// prefetched for `budgetValues` 16-bit values of decoded audio and has not changed since;
// otherwise nothing, and the caller reads the file itself. Each result is handed out once.
std::optional<PrefetchedSound> takePrefetchedSound(const std::string& path,
                                                   std::size_t budgetValues);

// Stops the worker after the file in hand and drops every result not taken.
void endSoundPrefetch();
