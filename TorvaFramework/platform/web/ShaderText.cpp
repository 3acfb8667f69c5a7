#include "TorvaFramework/Platform.h"
#include "TorvaFramework/render/GL.h"

// WebGL 1 speaks GLSL ES 1.00, which differs from the desktop's GLSL 1.10 only in its
// version line and in wanting a float precision: the shader files stay as they are and
// get those two lines in place of their own version line.
std::string platformShaderText(unsigned int stage, std::string text) {
    std::string body = text.c_str(); // the text up to its first zero, as GL would read it
    if (body.compare(0, 8, "#version") == 0) {
        const std::size_t end = body.find('\n');
        body.erase(0, end == std::string::npos ? body.size() : end + 1);
    }
    return std::string("#version 100\n") +
           (stage == GL_VERTEX_SHADER ? "precision highp float;\n" : "precision mediump float;\n") +
           body;
}
