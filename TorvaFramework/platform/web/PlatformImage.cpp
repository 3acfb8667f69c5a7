// The page decodes every PNG of the data package into an ImageBitmap while the program
// starts (web/tarvik.js: the package's preload plugin), flipped so that its first row is
// the picture's bottom one, and keeps it in Module.decodedPictures by its resource path.
#include "TorvaFramework/render/PlatformImage.h"

#include <emscripten/emscripten.h>

namespace {

// JavaScript, not C++: kept as written.
// clang-format off
EM_JS(int, decodedPictureSide, (const char* path, int height), {
    var pictures = Module['decodedPictures'];
    var bitmap = pictures && pictures[UTF8ToString(path)];
    return bitmap ? (height ? bitmap.height : bitmap.width) : 0;
});

// An ImageBitmap brings its own orientation and alpha into texImage2D: the pixel storage
// flags of WebGL do not apply to it.
EM_JS(void, uploadDecodedPicture, (const char* path), {
    var pictures = Module['decodedPictures'];
    var name = UTF8ToString(path);
    var bitmap = pictures[name];
    delete pictures[name];
    GLctx.texImage2D(GLctx.TEXTURE_2D, 0, GLctx.RGBA, GLctx.RGBA, GLctx.UNSIGNED_BYTE, bitmap);
    bitmap.close();
});
// clang-format on

} // namespace

std::optional<PngSize> platformImageSize(const std::string& path) {
    const int width = decodedPictureSide(path.c_str(), 0);
    const int height = decodedPictureSide(path.c_str(), 1);
    if (width <= 0 || height <= 0)
        return std::nullopt;
    return PngSize{width, height};
}

void uploadPlatformImage(const std::string& path) {
    uploadDecodedPicture(path.c_str());
}
