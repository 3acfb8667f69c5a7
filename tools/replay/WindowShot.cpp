#include "WindowShot.h"

#include "TorvaFramework/render/GL.h"
#include "TorvaFramework/render/RenderBuffer.h"
#include "game/tarvikprogram.h"

#include <stb_image_write.h>

namespace {
constexpr int kWidth = 480;
constexpr int kHeight = 320;
} // namespace

// The image is read from its render buffer because a window's back buffer is undefined
// after a swap.
std::vector<unsigned char> readGameImage() {
    std::vector<unsigned char> image(kWidth * kHeight * 4);
    const RenderBuffer* source = shownImage ? shownImage : frameImage;
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, source->framebufferName);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The image lies at the top of the 512-high buffer.
    glReadPixels(0, source->height - kHeight, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.data());
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    std::vector<unsigned char> shown(image.size());
    for (int y = 0; y < kHeight; ++y) {
        // GL rows run bottom-up.
        const unsigned char* row = &image[(kHeight - 1 - y) * kWidth * 4];
        for (int x = 0; x < kWidth; ++x) {
            unsigned char* out = &shown[(y * kWidth + x) * 4];
            const unsigned char* in = &row[x * 4];
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<unsigned char>(in[c] * in[3] / 255);
            out[3] = 255;
        }
    }
    return shown;
}

// The window shows the game's image doubled, pixel for pixel.
bool writeWindowImage(const std::string& path) {
    const std::vector<unsigned char> image = readGameImage();
    std::vector<unsigned char> window(kWidth * 2 * kHeight * 2 * 4);
    for (int y = 0; y < kHeight * 2; ++y) {
        for (int x = 0; x < kWidth * 2; ++x) {
            for (int c = 0; c < 4; ++c)
                window[(y * kWidth * 2 + x) * 4 + c] = image[((y / 2) * kWidth + x / 2) * 4 + c];
        }
    }
    return stbi_write_png(path.c_str(), kWidth * 2, kHeight * 2, 4, window.data(),
                          kWidth * 2 * 4) != 0;
}
