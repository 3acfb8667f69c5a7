// The desktop's answers to the back-end contract that take one line each; its message
// window has a file of its own.
#include "TorvaFramework/Platform.h"

// The desktop reads and decodes on worker threads while the window is made.
bool Torva::workersAvailable() {
    return true;
}

// The desktop's res/ folder holds every file before the program starts.
bool Torva::lateResourcesArrived() {
    return true;
}

// The desktop compiles the shader files as they are.
std::string platformShaderText(unsigned int, std::string text) {
    return text;
}

// The desktop decodes every picture itself (ahead, on a worker, where it can).
std::optional<PngSize> platformImageSize(const std::string&) {
    return std::nullopt;
}

void uploadPlatformImage(const std::string&) {}
