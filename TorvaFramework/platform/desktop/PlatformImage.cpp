#include "TorvaFramework/render/PlatformImage.h"

// The desktop decodes every picture itself (ahead, on a worker, where it can).
std::optional<PngSize> platformImageSize(const std::string&) {
    return std::nullopt;
}

void uploadPlatformImage(const std::string&) {}
