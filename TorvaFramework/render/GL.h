#pragma once

// One place that pulls in OpenGL with the extension entry points loaded by GLEW; each
// back-end's PlatformGL.h says what its GL differs in.
#include "PlatformGL.h"
