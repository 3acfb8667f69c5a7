#include "TorvaFramework/render/ShaderText.h"

// The desktop compiles the files as they are.
std::string platformShaderText(GLenum, std::string text) {
    return text;
}
