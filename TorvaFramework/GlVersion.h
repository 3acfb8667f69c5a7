#pragma once

// The leading decimal number of an OpenGL version string, read the way atof reads it:
// "2.1.2 Mesa" gives 2.1, a string without a leading number gives 0.
double parseGlVersion(const char* versionString);

// The oldest OpenGL the game draws with.
constexpr double kMinimumGlVersion = 2.0;
