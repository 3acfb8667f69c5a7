#pragma once

#include <string>
#include <vector>

// Encodes mono samples (-1 to 1) as Ogg Vorbis with variable bit rate. quality runs
// from -0.1 (smallest) to 1.0 (best). Returns false with a reason if the file cannot be
// made.
bool writeOggVorbis(const std::string& path, const std::vector<float>& samples, int sampleRate,
                    float quality, std::string& reason);
