#pragma once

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
// The size is asked before anything is read, so a huge file costs nothing. Prints
// nothing: the caller reports the failure.
std::optional<std::vector<char>> readFile(const std::string& path,
                                          std::size_t maxBytes = kMaxFileBytes);

// Non-overlapping occurrences of `needle` in `haystack`, searching on after each match.
int countOccurrences(const std::string& haystack, const std::string& needle);

// Start-up sanity check of the string helpers; prints one line.
void runSelfCheck();
