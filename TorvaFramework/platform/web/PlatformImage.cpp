// The page decodes every PNG of the data package while the program starts (web/tarvik.js:
// the package's preload plugin) and keeps it in Module.decodedPictures by its resource
// path, as a source for texImage2D with its size and whether its rows come bottom first.
#include "TorvaFramework/Platform.h"

#include <emscripten/emscripten.h>

namespace {

// JavaScript, not C++: kept as written.
// clang-format off
EM_JS(int, decodedPictureSide, (const char* path, int height), {
    var pictures = Module['decodedPictures'];
    var picture = pictures && pictures[UTF8ToString(path)];
    return picture ? (height ? picture.height : picture.width) : 0;
});

// A bitmap brings its own orientation and alpha into texImage2D; a frame of the image
// decoder is turned and kept unpremultiplied by the pixel storage flags, which are put back
// as they were.
EM_JS(void, uploadDecodedPicture, (const char* path), {
    var pictures = Module['decodedPictures'];
    var name = UTF8ToString(path);
    var picture = pictures[name];
    delete pictures[name];
    var gl = GLctx;
    var flip = gl.getParameter(gl.UNPACK_FLIP_Y_WEBGL);
    var premultiply = gl.getParameter(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL);
    var conversion = gl.getParameter(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL);
    gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, !picture.bottomFirst);
    gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
    gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, picture.source);
    gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, flip);
    gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, premultiply);
    gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, conversion);
    picture.source.close();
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
