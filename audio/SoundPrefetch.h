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
// The worker first reads and checks every file in the order given, decoding the short
// ones whole; a long one (a song) is only started, which already tells whether it will
// decode. Registration waits for no more than that. The songs are decoded afterwards,
// in order, while the window is made and the game shows its first frames; a song is
// handed over when it is first played (finishPrefetchedSound), the worker taking the one
// asked for next.
//
// Decoded audio is budgeted the way addsound would budget it if the files were registered
// in the order given from an empty engine, a song counting for its stated length; a
// result is handed out only for that same budget and while the file is still the one
// read, so prefetching never changes what addsound answers. Nothing is read or decoded
// twice when the files are registered in the order given.
//
// The browser has no threads: there (platform/web/SoundPrefetch.cpp) a file is read and
// checked when it is taken, and the songs are decoded in short slices between the page's
// frames. The desktop's worker is in platform/desktop/SoundPrefetch.cpp.

// What the worker made of one file: the sound, or nothing for a file that cannot be read
// or decoded (with the decoder's trace line, if it had one, in `refusal`). A long sound
// that will decode comes as `pendingValues`, the 16-bit values it is expected to fill, and
// without samples: those come from finishPrefetchedSound.
struct PrefetchedSound {
    std::optional<DecodedSound> sound;
    std::string refusal;
    std::size_t pendingValues = 0;
};

// Starts the worker on `paths` (resource paths, in registration order). A second call is
// ignored.
void prefetchSounds(std::vector<std::string> paths);

// The worker's result for `path`, waiting for the file's check if need be, when the file
// was prefetched for `budgetValues` 16-bit values of decoded audio and has not changed
// since; otherwise nothing, and the caller reads the file itself. Each result is handed
// out once.
std::optional<PrefetchedSound> takePrefetchedSound(const std::string& path,
                                                   std::size_t budgetValues);

// The samples of a sound handed out as pending, waiting for the worker to decode them
// (it takes this one next). Nothing for a path that was not handed out as pending, or
// whose samples were already taken.
std::optional<DecodedSound> finishPrefetchedSound(const std::string& path);

// Drops every result not taken; the worker goes on only with the songs handed out.
void endSoundPrefetch();
