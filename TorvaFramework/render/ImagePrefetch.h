#pragma once

#include "PngImage.h"

#include <cstdint>
#include <optional>
#include <string>

// A picture read and decoded on a worker thread ahead of the texture that will hold it,
// so that the sprite sheet decodes while the window and its GL context are being made.
// Only the reading and decoding move: the texture is still made, and a failure still
// reported, on the main thread in their usual place.

// What the worker made of the file: the picture, or nothing for a file that could not be
// read or decoded.
struct PrefetchedImage {
    std::optional<PngImage> image;
};

// Starts decoding `path` (a resource path) on its own thread. A second call while a
// picture is prefetched is ignored.
void prefetchImage(const std::string& path);

// The worker's result for `path`, waiting for it if need be, while the path still names
// the file the worker read. A picture wider or taller than `maxSide` is handed out as a
// failure, as a load would refuse it. Nothing when `path` was not prefetched or has
// changed since: the caller then reads the file itself. The result is handed out once.
std::optional<PrefetchedImage> takePrefetchedImage(const std::string& path, std::int32_t maxSide);

// Waits for the worker and drops a result not taken.
void endImagePrefetch();
