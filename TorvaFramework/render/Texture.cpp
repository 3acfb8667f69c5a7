#include "Texture.h"

#include "GL.h"
#include "ImagePrefetch.h"
#include "PngImage.h"
#include "TorvaFramework/Platform.h"
#include "TorvaFramework/Resources.h"

#include <algorithm>
#include <cstdio>
#include <utility>

bool Texture::load(const std::string& newPath) {
    if (loaded)
        return true;
    path = newPath;
    // The header is checked against what GL can hold before anything is decoded.
    GLint glLimit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &glLimit);
    const std::int32_t maxSide = std::min<std::int32_t>(glLimit, kMaxImageSide);
    // The browser may have decoded the picture already (TorvaFramework/Platform.h); otherwise it is
    // decoded here, or taken from the worker that decoded it ahead.
    std::optional<PngSize> size = platformImageSize(path);
    if (size && (size->width > maxSide || size->height > maxSide))
        size.reset(); // decoded here, the header is refused with the usual report
    std::optional<PngImage> image;
    if (!size) {
        if (std::optional<PrefetchedImage> prefetched = takePrefetchedImage(path, maxSide))
            image = std::move(prefetched->image);
        else if (const std::optional<std::vector<char>> bytes = readFile(path, kMaxImageFileBytes))
            image = decodePng(reinterpret_cast<const unsigned char*>(bytes->data()),
                              bytes->size() - 1, maxSide); // minus readFile's zero
        if (!image) {
            std::printf("Error loading file: %s\n", path.c_str());
            return false;
        }
        size = PngSize{image->width, image->height};
    }
    imageWidth = size->width;
    imageHeight = size->height;
    uvWidth = static_cast<std::uint32_t>(imageWidth);
    uvHeight = static_cast<std::uint32_t>(imageHeight);

    GLuint name = 0;
    glGenTextures(1, &name);
    textureName = name;
    glBindTexture(GL_TEXTURE_2D, textureName);
    if (image)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, imageWidth, imageHeight, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, image->pixels.get());
    else
        uploadPlatformImage(path);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    loaded = true;
    return true;
}
