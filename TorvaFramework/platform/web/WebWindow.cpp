#include "WebWindow.h"

#include <emscripten/html5.h>

namespace {
constexpr const char* kCanvas = "#canvas";
}

namespace Torva {

WebWindow::WebWindow(unsigned width, unsigned height, const std::string& title) {
    setSize(width, height);
    setTitle(title);
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    // The picture stays readable after the frame is shown, for the page and its tests;
    // a copy of a 960 x 640 image per frame is little next to drawing it.
    attributes.preserveDrawingBuffer = EM_TRUE;
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    // Only the one extension the game draws with (vertex array objects): turning on every
    // extension the browser has costs a round trip to its graphics side for each.
    attributes.enableExtensionsByDefault = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle =
        emscripten_webgl_create_context(kCanvas, &attributes);
    if (handle <= 0)
        return;
    if (emscripten_webgl_make_context_current(handle) == EMSCRIPTEN_RESULT_SUCCESS &&
        emscripten_webgl_enable_extension(handle, "OES_vertex_array_object"))
        context = static_cast<int>(handle);
    else
        emscripten_webgl_destroy_context(handle);
}

WebWindow::~WebWindow() {
    if (context)
        emscripten_webgl_destroy_context(context);
}

void WebWindow::setTitle(const std::string& title) {
    emscripten_set_window_title(title.c_str());
}

void WebWindow::setSize(unsigned width, unsigned height) {
    emscripten_set_canvas_element_size(kCanvas, static_cast<int>(width), static_cast<int>(height));
}

WindowSize WebWindow::size() const {
    int width = 0;
    int height = 0;
    emscripten_get_canvas_element_size(kCanvas, &width, &height);
    return {static_cast<unsigned>(width), static_cast<unsigned>(height)};
}

} // namespace Torva
