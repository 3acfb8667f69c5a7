#pragma once

#include "FileIdentity.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// No file the game reads whole comes near this; each reader may ask for less.
constexpr std::size_t kMaxFileBytes = std::size_t(64) << 20;

// Every data file lives under "res/" relative to the working directory.
std::string resPath(const std::string& name);

// The whole file followed by one zero byte (so text can be used as a C string), or
// nothing when the path cannot be read as a regular file or is larger than `maxBytes`.
// The size is asked before anything is read, so a huge file costs nothing, and a FIFO or
// a device is never waited on. `identity`, when given, gets the identity of the very file
// that was read. Prints nothing: the caller reports the failure.
std::optional<std::vector<char>> readFile(const std::string& path,
                                          std::size_t maxBytes = kMaxFileBytes,
                                          FileIdentity* identity = nullptr);

// Whether `path` names a regular file that can be opened for reading, asked the way
// readFile asks it (so without waiting on a FIFO).
bool isReadableFile(const std::string& path);

// Non-overlapping occurrences of `needle` in `haystack`, searching on after each match.
int countOccurrences(const std::string& haystack, const std::string& needle);

// Start-up sanity check of the string helpers; prints one line.
void runSelfCheck();
