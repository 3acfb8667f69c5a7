#pragma once

// OpenGL 2 with its extensions, loaded by GLEW.
#include <GL/glew.h>
