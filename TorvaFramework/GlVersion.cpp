/*
 * Reads the OpenGL version with atof, taking a null string as 0.
 */
#include "GlVersion.h"

#include <cstdlib>

double parseGlVersion(const char* versionString) {
    if (!versionString)
        return 0.0;
    return std::atof(versionString);
}
