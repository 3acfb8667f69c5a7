#pragma once

// One place that pulls in OpenGL with the extension entry points loaded by GLEW.
#include <GL/glew.h>
