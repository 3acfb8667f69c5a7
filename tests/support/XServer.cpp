/*
 * Lets tests send input to windows and read them back on a display that several processes may
 * share. XInputLock makes those that use it take turns through a lock file, held over a whole
 * focus, send and check sequence, because focus and pointer belong to the server and not to a
 * process. XServerHold keeps one connection open for as long as it lives. The free functions open
 * a Connection for the call, turn a Torva::Window into its X id where needed, and report failure
 * as false, 0, -1 or an empty string.
 */
#include "XServer.h"

#include "TorvaFramework/DesktopWindow.h"

#include <SFML/Window/Window.hpp>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {

int ignoreError(Display*, XErrorEvent*) {
    return 0;
}

// One connection per call keeps tests independent of each other's X state. Other
// tests' windows come and go at any moment on the shared display, so a request about
// a window that has just vanished must fail quietly instead of ending the process the
// way Xlib's default error handler does.
class Connection {
  public:
    // Opening comes first and may give null, which is why callers test display. The handler
    // applies to the whole process until the destructor puts the old one back.
    Connection() : display(XOpenDisplay(nullptr)), previous(XSetErrorHandler(ignoreError)) {}
    ~Connection() {
        if (display) {
            // Waits for the server to answer everything sent, so that late errors still meet the
            // quiet handler.
            XSync(display, False);
            XCloseDisplay(display);
        }
        XSetErrorHandler(previous);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Display* display;
    XErrorHandler previous;
};

// The tests run the desktop root, whose windows are desktop windows.
Window handleOf(Torva::Window& window) {
    // A window of another kind makes the reference cast throw std::bad_cast.
    return static_cast<Window>(
        dynamic_cast<Torva::DesktopWindow&>(window).native().getSystemHandle());
}

bool isViewable(Display* display, Window w) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, w, &attributes) && attributes.map_state == IsViewable;
}

} // namespace

// The lock file is named after the display, so tests on different displays do not wait for each
// other. With ":99" the name ends in "_99.lock"; a slash has to go too, or it would be read as a
// directory.
XInputLock::XInputLock() {
    std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    for (char& c : display) {
        if (c == '/' || c == ':')
            c = '_';
    }
    const std::string path = "/tmp/tq-x-input-" + display + ".lock";
    // A flock belongs to the open file, which a started program would share. Close-on-exec keeps
    // such a program from holding the lock after this object has gone.
    fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    // Blocks without a time limit until the present holder lets go.
    if (fd >= 0)
        flock(fd, LOCK_EX);
}

XInputLock::~XInputLock() {
    if (fd >= 0)
        close(fd); // releases the lock
}

XServerHold::XServerHold() : display(nullptr) {
    // Tries for about a second, 50 times 20 ms, to ride out a server that is still starting. After
    // that display stays null, which the destructor accepts.
    for (int attempt = 0; attempt < 50 && !display; ++attempt) {
        display = XOpenDisplay(nullptr);
        if (!display)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

XServerHold::~XServerHold() {
    if (display)
        XCloseDisplay(static_cast<Display*>(display));
}

bool hasFocusById(unsigned long window) {
    Connection x;
    if (!x.display)
        return false;
    Window focused = 0;
    int revert = 0;
    XGetInputFocus(x.display, &focused, &revert);
    return focused == window;
}

bool hasFocus(Torva::Window& window) {
    return hasFocusById(handleOf(window));
}

bool focusWindow(Torva::Window& window, const std::function<void()>& pump) {
    Connection x;
    if (!x.display)
        return false;
    const Window w = handleOf(window);
    // Focusing an unmapped window is a protocol error, which would end the process.
    for (int attempt = 0; attempt < 2000 && !isViewable(x.display, w); ++attempt) {
        // The window belongs to this process, so its own event loop has to run for it to take its
        // map events while we wait.
        if (pump)
            pump();
        XSync(x.display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Running out of tries, after about four seconds, ends the loop as well, so the state decides
    // and not the count.
    if (!isViewable(x.display, w))
        return false;
    XWarpPointer(x.display, None, w, 0, 0, 0, 0, 20, 20);
    XSetInputFocus(x.display, w, RevertToParent, CurrentTime);
    XSync(x.display, False);
    Window focused = 0;
    int revert = 0;
    // The request itself reports no failure, so the result comes from reading the focus back.
    XGetInputFocus(x.display, &focused, &revert);
    return focused == w;
}

unsigned long findWindowByTitle(const std::string& title) {
    Connection x;
    if (!x.display)
        return 0;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    unsigned long found = 0;
    if (!XQueryTree(x.display, DefaultRootWindow(x.display), &root, &parent, &children, &count))
        return 0;
    // Looks once, at the direct children of the root only. A window that a window manager has put
    // inside a frame is not found here.
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(x.display, children[i], &name) && name && title == name)
            found = children[i];
        if (name)
            XFree(name);
    }
    if (children)
        XFree(children);
    return found;
}

// Unlike focusWindow it neither waits for the window to appear nor moves the pointer.
bool focusWindowById(unsigned long window) {
    Connection x;
    if (!x.display || !isViewable(x.display, window))
        return false;
    XSetInputFocus(x.display, window, RevertToParent, CurrentTime);
    XSync(x.display, False);
    Window focused = 0;
    int revert = 0;
    XGetInputFocus(x.display, &focused, &revert);
    return focused == window;
}

bool windowSizeById(unsigned long window, int* w, int* h) {
    Connection x;
    XWindowAttributes attributes{};
    if (!x.display || !XGetWindowAttributes(x.display, window, &attributes))
        return false;
    *w = attributes.width;
    *h = attributes.height;
    return true;
}

bool moveWindowById(unsigned long window, int x, int y) {
    Connection x11;
    if (!x11.display)
        return false;
    XMoveWindow(x11.display, window, x, y);
    // Moving does not change the stacking order, so the window is raised as well. True means that
    // the requests were sent; an error about a window that has gone is swallowed.
    XRaiseWindow(x11.display, window);
    XSync(x11.display, False);
    return true;
}

bool clickWindowAt(unsigned long window, int x, int y) {
    Connection x11;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!x11.display || !isViewable(x11.display, window) ||
        !XTestQueryExtension(x11.display, &eventBase, &errorBase, &major, &minor))
        return false;
    // XTest clicks at the pointer's position, so the pointer has to be in place before the press.
    // The release follows at once, since a press alone would leave the button held down on the
    // server.
    XWarpPointer(x11.display, None, window, 0, 0, 0, 0, x, y);
    XTestFakeButtonEvent(x11.display, 1, True, CurrentTime);
    XTestFakeButtonEvent(x11.display, 1, False, CurrentTime);
    XSync(x11.display, False);
    return true;
}

long countWindowPixels(unsigned long window, long colour) {
    Connection x;
    XWindowAttributes attributes{};
    // Size and map state come from one reply, so they agree with each other.
    if (!x.display || !XGetWindowAttributes(x.display, window, &attributes) ||
        attributes.map_state != IsViewable)
        return -1;
    XImage* image = XGetImage(x.display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    // Null also when part of the window lies off the screen, since XGetImage needs the whole
    // region to be on it.
    if (!image)
        return -1;
    long count = 0;
    for (int y = 0; y < attributes.height; ++y) {
        for (int px = 0; px < attributes.width; ++px)
            count += static_cast<long>(XGetPixel(image, px, y) & 0xFFFFFF) == colour;
    }
    XDestroyImage(image);
    return count;
}

bool sendKeyThroughX(unsigned long keysym, bool press) {
    Connection x;
    if (!x.display)
        return false;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(x.display, &eventBase, &errorBase, &major, &minor))
        return false;
    // Turns the symbol into a physical key, with 0 when the keyboard has none for it. Modifiers
    // are the caller's to press and release.
    const KeyCode code = XKeysymToKeycode(x.display, keysym);
    if (code == 0)
        return false;
    XTestFakeKeyEvent(x.display, code, press ? True : False, CurrentTime);
    XSync(x.display, False);
    return true;
}

bool getAutoRepeat(AutoRepeat* out) {
    Connection x;
    return x.display &&
           XkbGetAutoRepeatRate(x.display, XkbUseCoreKbd, &out->delayMs, &out->intervalMs);
}

bool setAutoRepeat(const AutoRepeat& rate) {
    Connection x;
    if (!x.display)
        return false;
    // Xlib answers False here even when the server took the request, so read it back.
    XkbSetAutoRepeatRate(x.display, XkbUseCoreKbd, rate.delayMs, rate.intervalMs);
    // Makes the server handle the change before the rate is read back. Both numbers have to match
    // exactly, so a server that rounds them gives false.
    XSync(x.display, False);
    AutoRepeat now{};
    return XkbGetAutoRepeatRate(x.display, XkbUseCoreKbd, &now.delayMs, &now.intervalMs) &&
           now.delayMs == rate.delayMs && now.intervalMs == rate.intervalMs;
}

bool requestWindowClose(Torva::Window& window) {
    Connection x;
    if (!x.display)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = handleOf(window);
    event.xclient.message_type = XInternAtom(x.display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    // The protocol's atom travels in the first data item, and WM_PROTOCOLS as the message type
    // tells the receiver to look there.
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x.display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server hands the event to the client that created the window. A
    // true result says nothing about whether that client then closes it.
    const Status sent = XSendEvent(x.display, handleOf(window), False, NoEventMask, &event);
    XSync(x.display, False);
    return sent != 0;
}

std::string windowTitleOnServer(Torva::Window& window) {
    Connection x;
    if (!x.display)
        return {};
    char* name = nullptr;
    std::string title;
    // XFetchName gives null for a window without a title, and a std::string must not be built from
    // null.
    if (XFetchName(x.display, handleOf(window), &name) && name)
        title = name;
    if (name)
        XFree(name);
    return title;
}

long windowPixelOnServer(Torva::Window& window, int x, int y) {
    Connection x11;
    if (!x11.display)
        return -1;
    XImage* image = XGetImage(x11.display, handleOf(window), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return -1;
    // The mask keeps the result within 0 to 0xFFFFFF, so no colour can be mistaken for the -1 of a
    // failed read.
    const long pixel = static_cast<long>(XGetPixel(image, 0, 0) & 0xFFFFFF);
    XDestroyImage(image);
    return pixel;
}
