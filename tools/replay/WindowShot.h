#pragma once

#include <string>

// Writes what the game's window shows to a PNG file (960 x 640); false when the file
// cannot be written.
bool writeWindowImage(const std::string& path);
