#pragma once

#include "GL.h"

#include <string>

// A shader file's text as this platform's GL compiles it. The files are written in the
// desktop's GLSL 1.10; each back-end says what it changes.
std::string platformShaderText(GLenum stage, std::string text);
