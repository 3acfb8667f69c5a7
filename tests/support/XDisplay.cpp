/*
 * Drives an X server from test code: starts a private Xvfb and child processes, then finds,
 * focuses, clicks, closes and reads windows by their X ids. The helpers that talk to the server go
 * through a short-lived Connection, which also swaps Xlib's process-wide error handler, so a
 * failed request surfaces as a false, zero, empty or -1 result. They reach the server through
 * $DISPLAY, which PrivateDisplay sets once Xvfb is ready and which children inherit at fork, so it
 * has to be built first. Keys go to whichever window has the focus, so focusWindow comes before
 * sendKey.
 */
#include "XDisplay.h"

#include "TorvaFramework/platform/desktop/DesktopWindow.h"

#include <SFML/Window/Window.hpp>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

void pause(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Xlib ignores the value returned here; callers learn of a failure from the result of the request
// itself.
int ignoreError(Display*, XErrorEvent*) {
    return 0;
}

// One connection per call keeps the calls independent of each other's X state. A
// request about a window that has just gone (a child's message box closing) must fail
// quietly instead of ending the process the way Xlib's default error handler does.
class Connection {
  public:
    Connection() : display(XOpenDisplay(nullptr)), previous(XSetErrorHandler(ignoreError)) {}
    ~Connection() {
        if (display) {
            // Errors arrive asynchronously, so the sync collects those of earlier requests while
            // ignoreError is still installed; the old handler comes back only after the close.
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

// IsViewable means the window and all its ancestors are mapped. A window that has gone makes the
// attribute request fail, which reads as not viewable.
bool isViewable(Display* display, Window w) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, w, &attributes) && attributes.map_state == IsViewable;
}

// XSetInputFocus reports no result of its own, so the focus is read back and compared. The caller
// checks viewability first.
bool focusAndPoint(Display* display, Window w) {
    XWarpPointer(display, None, w, 0, 0, 0, 0, 20, 20);
    XSetInputFocus(display, w, RevertToParent, CurrentTime);
    XSync(display, False);
    Window focused = 0;
    int revert = 0;
    XGetInputFocus(display, &focused, &revert);
    return focused == w;
}

// Depth-first search, a parent before its children, stopping at the first exact title match. The
// name and the child list are allocated by Xlib, so each is freed on the way out.
unsigned long searchTree(Display* d, Window w, const std::string& title) {
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name) {
        const bool match = title == name;
        XFree(name);
        if (match)
            return w;
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // A window can vanish between being listed by its parent and being queried here; it then
    // counts as no match and the search goes on with its siblings.
    if (!XQueryTree(d, w, &root, &parent, &children, &count))
        return 0;
    unsigned long found = 0;
    for (unsigned int i = 0; i < count && !found; ++i)
        found = searchTree(d, children[i], title);
    if (children)
        XFree(children);
    return found;
}

} // namespace

// Each early return leaves name empty, so ok() is false and $DISPLAY stays as it was.
PrivateDisplay::PrivateDisplay(const char* screen) {
    int fds[2];
    if (pipe(fds) != 0)
        return;
    server = fork();
    if (server == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        // -terminate: the server ends instead of resetting when its last client goes.
        // This process holds a connection while the object lives, and SFML may hold one
        // until the process ends; either way the server outlives every client.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten", "tcp",
               "-terminate", static_cast<char*>(nullptr));
        _exit(127);
    }
    // With the parent's copy of the write end closed, a server that dies or never starts makes
    // read() return 0 at once, instead of leaving the loop to run to its deadline.
    close(fds[1]);
    // Xvfb writes its display number to the pipe once it accepts connections.
    char buffer[32] = {};
    std::size_t got = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    // A blocking read could outlast the deadline; without data, read() now fails and the loop
    // sleeps 10 ms before trying again.
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    // Reading at most 31 of the 32 bytes keeps a zero at the end, which strchr and atoi below rely
    // on.
    while (Clock::now() < deadline && got < sizeof buffer - 1) {
        const ssize_t n = read(fds[0], buffer + got, sizeof buffer - 1 - got);
        if (n > 0) {
            got += static_cast<std::size_t>(n);
            // The number may arrive in pieces: "4" followed by "2\n" must give :42, so only the
            // newline marks it complete.
            if (std::strchr(buffer, '\n'))
                break;
        } else if (n == 0) {
            break;
        } else {
            pause(0.01);
        }
    }
    close(fds[0]);
    if (got == 0 || !std::strchr(buffer, '\n'))
        return;
    const std::string started = ":" + std::to_string(std::atoi(buffer));
    // This connection also stops -terminate from ending the server when a helper's Connection,
    // otherwise perhaps its only client, closes.
    hold = XOpenDisplay(started.c_str());
    if (!hold)
        return;
    name = started;
    // The old value is copied before setenv, which may invalidate the pointer getenv returned.
    if (const char* display = std::getenv("DISPLAY")) {
        hadPrevious = true;
        previous = display;
    }
    setenv("DISPLAY", name.c_str(), 1);
}

PrivateDisplay::~PrivateDisplay() {
    if (ok()) {
        if (hadPrevious)
            setenv("DISPLAY", previous.c_str(), 1);
        else
            unsetenv("DISPLAY");
    }
    if (hold)
        XCloseDisplay(static_cast<Display*>(hold));
    // No server was forked. Going on with -1 would make waitpid reap any child of this process.
    if (server <= 0)
        return;
    if (!hold)
        kill(server, SIGTERM); // it never took a client, so it would not end by itself
    // Reaped here when it ended with the last client; otherwise at this process's exit.
    for (int i = 0; i < 50 && waitpid(server, nullptr, WNOHANG) == 0; ++i)
        pause(0.01);
}

Child::Child(const std::string& program, const std::string& workingDir,
             const std::vector<std::string>& arguments, const std::string& outputFile) {
    // Made before the fork: the child may only make async-signal-safe calls.
    std::vector<char*> argv;
    // The array borrows the strings' buffers, which outlive the exec; by convention the first
    // entry is the program itself.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid = fork();
    if (pid == 0) {
        // The directory changes first, so a relative outputFile or program path is resolved
        // against workingDir. A failed chdir or exec ends the child with status 127.
        if (chdir(workingDir.c_str()) != 0)
            _exit(127);
        const int out = outputFile.empty()
                            ? open("/dev/null", O_WRONLY)
                            : open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
}

Child::~Child() {
    // A zero wait only looks: it reaps a child that has already ended, and -1 means it must be
    // killed. The blocking waitpid afterwards leaves no zombie.
    if (pid > 0 && waitForExit(0) == -1) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

int Child::waitForExit(double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    // The check comes before the deadline test, so even zero seconds gives one look.
    do {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            // Once reaped, the id may be reused by the system; -1 keeps the destructor from
            // killing a stranger.
            pid = -1;
            // Death by a signal is reported as a shell does: SIGKILL, signal 9, gives 137.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (done < 0)
            return -1;
        pause(0.05);
    } while (Clock::now() < deadline);
    return -1;
}

unsigned long windowIdOf(Torva::Window& window) {
    // The cast to a reference throws std::bad_cast if the window is not a DesktopWindow.
    return static_cast<unsigned long>(
        dynamic_cast<Torva::DesktopWindow&>(window).native().getSystemHandle());
}

unsigned long findWindowByTitle(const std::string& title, double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
        {
            // The inner block closes this connection before the pause, so each look starts with a
            // fresh one. The deadline is tested after the look, so zero seconds still searches
            // once.
            Connection x;
            if (x.display) {
                if (unsigned long w = searchTree(x.display, DefaultRootWindow(x.display), title))
                    return w;
            }
        }
        if (Clock::now() >= deadline)
            return 0;
        pause(0.02);
    }
}

std::string windowTitle(unsigned long window) {
    Connection x;
    char* name = nullptr;
    std::string title;
    if (x.display && XFetchName(x.display, window, &name) && name)
        title = name;
    if (name)
        XFree(name);
    return title;
}

bool windowSize(unsigned long window, int* width, int* height) {
    Connection x;
    XWindowAttributes attributes{};
    if (!x.display || !XGetWindowAttributes(x.display, window, &attributes))
        return false;
    *width = attributes.width;
    *height = attributes.height;
    return true;
}

bool focusWindow(unsigned long window) {
    Connection x;
    if (!x.display)
        return false;
    // Focusing a window that is not viewable is a protocol error.
    for (int attempt = 0; attempt < 500 && !isViewable(x.display, window); ++attempt)
        pause(0.01);
    // The loop also ends when its 500 tries of 10 ms run out, about five seconds, so viewability
    // is tested again before focusing.
    return isViewable(x.display, window) && focusAndPoint(x.display, window);
}

bool focusWindow(Torva::Window& window, const std::function<void()>& pump) {
    Connection x;
    if (!x.display)
        return false;
    const Window w = windowIdOf(window);
    // The window belongs to this process, so merely sleeping could leave its own events unhandled;
    // pump runs before each 2 ms pause, for at least four seconds in total.
    for (int attempt = 0; attempt < 2000 && !isViewable(x.display, w); ++attempt) {
        if (pump)
            pump();
        XSync(x.display, False);
        pause(0.002);
    }
    return isViewable(x.display, w) && focusAndPoint(x.display, w);
}

bool sendKey(unsigned long keysym, bool press) {
    Connection x;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!x.display || !XTestQueryExtension(x.display, &eventBase, &errorBase, &major, &minor))
        return false;
    // Only the key itself is sent, without modifiers: XK_a and XK_A share a keycode and both type
    // "a" unless Shift is held. Zero means no key on the keyboard carries the keysym.
    const KeyCode code = XKeysymToKeycode(x.display, keysym);
    if (code == 0)
        return false;
    XTestFakeKeyEvent(x.display, code, press ? True : False, CurrentTime);
    XSync(x.display, False);
    return true;
}

bool sendKey(const char* keysymName, bool press) {
    const KeySym keysym = XStringToKeysym(keysymName);
    return keysym != NoSymbol && sendKey(keysym, press);
}

bool clickWindowAt(unsigned long window, int x, int y) {
    Connection x11;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!x11.display || !isViewable(x11.display, window) ||
        !XTestQueryExtension(x11.display, &eventBase, &errorBase, &major, &minor))
        return false;
    // The button event carries no window: the server delivers it where the pointer is, so a window
    // covering that point would take the click.
    XWarpPointer(x11.display, None, window, 0, 0, 0, 0, x, y);
    XTestFakeButtonEvent(x11.display, 1, True, CurrentTime);
    XTestFakeButtonEvent(x11.display, 1, False, CurrentTime);
    XSync(x11.display, False);
    return true;
}

bool closeWindow(unsigned long window) {
    Connection x;
    if (!x.display)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x.display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x.display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With no event mask the message goes to the client that created the window. A nonzero status
    // says the event was sent, not that the window has closed.
    const Status sent = XSendEvent(x.display, window, False, NoEventMask, &event);
    XSync(x.display, False);
    return sent != 0;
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
    XSync(x.display, False);
    AutoRepeat now{};
    return XkbGetAutoRepeatRate(x.display, XkbUseCoreKbd, &now.delayMs, &now.intervalMs) &&
           now.delayMs == rate.delayMs && now.intervalMs == rate.intervalMs;
}

std::vector<unsigned long> grabWindow(unsigned long window, int x, int y, int w, int h) {
    std::vector<unsigned long> pixels;
    Connection x11;
    if (!x11.display || !isViewable(x11.display, window))
        return pixels;
    // A region reaching outside the window is a protocol error, swallowed by ignoreError, and
    // gives a null image and so an empty result.
    XImage* image = XGetImage(x11.display, window, x, y, static_cast<unsigned>(w),
                              static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (!image)
        return pixels;
    pixels.reserve(static_cast<std::size_t>(w) * h);
    // Rows form the outer loop, so pixel (i, j) lands at j * w + i: with w = 4, pixel (1, 2) is
    // entry 9. The mask drops any bits above the 24 of colour.
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            pixels.push_back(XGetPixel(image, i, j) & 0xFFFFFF);
    XDestroyImage(image);
    return pixels;
}

long countWindowPixels(unsigned long window, unsigned long colour) {
    int w = 0, h = 0;
    if (!windowSize(window, &w, &h))
        return -1;
    const std::vector<unsigned long> pixels = grabWindow(window, 0, 0, w, h);
    // An X window is at least one pixel in size, so empty means the read failed, for instance
    // because the window shrank after windowSize; that must not pass for a count of zero.
    if (pixels.empty())
        return -1;
    long count = 0;
    for (unsigned long p : pixels)
        count += p == colour;
    return count;
}
