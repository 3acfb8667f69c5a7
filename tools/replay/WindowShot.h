#pragma once

#include <string>
#include <vector>

// The game's 480 x 320 image as the window shows it (over black, opaque), RGBA with the
// top row first.
std::vector<unsigned char> readGameImage();

// Writes what the game's window shows to a PNG file (960 x 640); false when the file
// cannot be written.
bool writeWindowImage(const std::string& path);
