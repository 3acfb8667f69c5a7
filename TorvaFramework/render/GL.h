#pragma once

// One place that pulls in OpenGL with the extension entry points loaded by GLEW; each
// back-end's PlatformGL.h (in its folder gl/, the one back-end folder every library
// finds headers in) says what its GL differs in.
#include "PlatformGL.h"
