#include "XServer.h"

#include <SFML/Window/Window.hpp>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace {

// One connection per call keeps tests independent of each other's X state.
class Connection {
public:
    Connection() : display(XOpenDisplay(nullptr)) {}
    ~Connection() {
        if (display)
            XCloseDisplay(display);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Display* display;
};

Window handleOf(sf::Window& window) { return static_cast<Window>(window.getSystemHandle()); }

bool isViewable(Display* display, Window w) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, w, &attributes) && attributes.map_state == IsViewable;
}

} // namespace

bool focusWindow(sf::Window& window, const std::function<void()>& pump) {
    Connection x;
    if (!x.display)
        return false;
    const Window w = handleOf(window);
    // Focusing an unmapped window is a protocol error, which would end the process.
    for (int attempt = 0; attempt < 200 && !isViewable(x.display, w); ++attempt) {
        if (pump)
            pump();
        XSync(x.display, False);
    }
    if (!isViewable(x.display, w))
        return false;
    XWarpPointer(x.display, None, w, 0, 0, 0, 0, 20, 20);
    XSetInputFocus(x.display, w, RevertToParent, CurrentTime);
    XSync(x.display, False);
    Window focused = 0;
    int revert = 0;
    XGetInputFocus(x.display, &focused, &revert);
    return focused == w;
}

bool sendKeyThroughX(unsigned long keysym, bool press) {
    Connection x;
    if (!x.display)
        return false;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(x.display, &eventBase, &errorBase, &major, &minor))
        return false;
    const KeyCode code = XKeysymToKeycode(x.display, keysym);
    if (code == 0)
        return false;
    XTestFakeKeyEvent(x.display, code, press ? True : False, CurrentTime);
    XSync(x.display, False);
    return true;
}

bool requestWindowClose(sf::Window& window) {
    Connection x;
    if (!x.display)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = handleOf(window);
    event.xclient.message_type = XInternAtom(x.display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x.display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(x.display, handleOf(window), False, NoEventMask, &event);
    XSync(x.display, False);
    return sent != 0;
}

std::string windowTitleOnServer(sf::Window& window) {
    Connection x;
    if (!x.display)
        return {};
    char* name = nullptr;
    std::string title;
    if (XFetchName(x.display, handleOf(window), &name) && name)
        title = name;
    if (name)
        XFree(name);
    return title;
}

long windowPixelOnServer(sf::Window& window, int x, int y) {
    Connection x11;
    if (!x11.display)
        return -1;
    XImage* image = XGetImage(x11.display, handleOf(window), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return -1;
    const long pixel = static_cast<long>(XGetPixel(image, 0, 0) & 0xFFFFFF);
    XDestroyImage(image);
    return pixel;
}
