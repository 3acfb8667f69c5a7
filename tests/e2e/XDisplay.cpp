/*
 * Starts a throwaway Xvfb server and a program that draws on it, then finds, drives and inspects
 * that program's windows from the test process. The server must be up first, because its display
 * name is passed to the child and to each request function. `findWindowByName` then yields the
 * window id that the window functions take. Those functions share no connection: each opens its
 * own by display name and closes it on return, so only the name and the id carry over between
 * calls.
 */
#include "XDisplay.h"

#include <X11/Xatom.h>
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

// Closes the connection on every return path. `display` is null when the server could not be
// reached, so callers test it before use.
struct Connection {
    explicit Connection(const std::string& name) : display(XOpenDisplay(name.c_str())) {}
    ~Connection() {
        if (display)
            XCloseDisplay(display);
    }
    Display* display;
};

// Depth first: a window is compared before its children, the title must match exactly, and the
// first match ends the search. 0 can mean "not found" because no window has that id.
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

// Any failure leaves `name` empty, which is what `ok()` reports.
PrivateDisplay::PrivateDisplay() {
    int fds[2];
    if (pipe(fds) != 0)
        return;
    server = fork();
    if (server == 0) {
        // The write end stays open across the exec, and Xvfb is told its number through
        // `-displayfd`.
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    // With the parent's copy left open, a server that died early would never show as end of file,
    // and the loop below would run its full 20 seconds.
    close(fds[1]);
    // Xvfb writes its display number to the pipe once it accepts connections.
    char buffer[32] = {};
    std::size_t got = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    // A blocking read could outlast the deadline. Now an empty pipe gives -1, and the loop pauses
    // and tries again.
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    while (Clock::now() < deadline && got < sizeof buffer - 1) {
        const ssize_t n = read(fds[0], buffer + got, sizeof buffer - 1 - got);
        if (n > 0) {
            got += static_cast<std::size_t>(n);
            if (std::strchr(buffer, '\n'))
                break;
        } else if (n == 0) {
            break;
        } else {
            pause(0.05);
        }
    }
    close(fds[0]);
    // The newline proves the number is whole: "4" may be the first half of "42\n", which becomes
    // ":42".
    if (got > 0 && std::strchr(buffer, '\n'))
        name = ":" + std::to_string(std::atoi(buffer));
}

PrivateDisplay::~PrivateDisplay() {
    // `server` is -1 when the pipe or the fork failed, and `kill(-1, ...)` would signal every
    // process the user may signal.
    if (server > 0) {
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
    }
}

Child::Child(const std::string& program, const std::string& workingDir, const std::string& display,
             const std::vector<std::string>& arguments, const std::string& outputFile) {
    // Made before the fork: the child may only make async-signal-safe calls.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid = fork();
    if (pid == 0) {
        // Done before the output is opened and the program run, so relative paths for both start
        // from `workingDir`. A failure here or in `execv` shows up as exit status 127.
        if (chdir(workingDir.c_str()) != 0)
            _exit(127);
        setenv("DISPLAY", display.c_str(), 1);
        const int out = outputFile.empty()
                            ? open("/dev/null", O_WRONLY)
                            : open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
}

Child::~Child() {
    // A wait of 0 seconds polls once, which reaps a child that has already ended; only one still
    // running is killed.
    if (pid > 0 && waitForExit(0) == -1) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

int Child::waitForExit(double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    do {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            // Marks the child as reaped, so the destructor does not signal an id the system may
            // have reused.
            pid = -1;
            // Death by a signal follows the shell's convention: SIGKILL, 9, gives 137.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (done < 0)
            return -1;
        pause(0.05);
    } while (Clock::now() < deadline);
    return -1;
}

unsigned long findWindowByName(const std::string& display, const std::string& title,
                               double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    do {
        Connection c(display);
        if (c.display) {
            if (unsigned long w = searchTree(c.display, DefaultRootWindow(c.display), title))
                return w;
        }
        pause(0.1);
    } while (Clock::now() < deadline);
    return 0;
}

bool windowSize(const std::string& display, unsigned long window, int* width, int* height) {
    Connection c(display);
    XWindowAttributes a{};
    if (!c.display || !XGetWindowAttributes(c.display, window, &a))
        return false;
    *width = a.width;
    *height = a.height;
    return true;
}

std::string windowName(const std::string& display, unsigned long window) {
    Connection c(display);
    char* name = nullptr;
    if (!c.display || !XFetchName(c.display, window, &name) || !name)
        return std::string();
    std::string result = name;
    XFree(name);
    return result;
}

bool focusAndPointTo(const std::string& display, unsigned long window) {
    Connection c(display);
    if (!c.display)
        return false;
    // Focusing a window that is not viewable is a protocol error.
    XWindowAttributes a{};
    // Up to 200 tries 0.05 seconds apart, so about 10 seconds for the window to appear.
    for (int i = 0; i < 200; ++i) {
        if (XGetWindowAttributes(c.display, window, &a) && a.map_state == IsViewable)
            break;
        pause(0.05);
    }
    if (a.map_state != IsViewable)
        return false;
    XSetInputFocus(c.display, window, RevertToParent, CurrentTime);
    XWarpPointer(c.display, None, window, 0, 0, 0, 0, 100, 100);
    // Waits until the server has handled both requests, so focus and pointer are set on return.
    XSync(c.display, False);
    return true;
}

bool sendKey(const std::string& display, const char* keysymName, bool press) {
    Connection c(display);
    if (!c.display)
        return false;
    const KeyCode code = XKeysymToKeycode(c.display, XStringToKeysym(keysymName));
    if (!code)
        return false;
    // The key goes to whichever window has the focus, so `focusAndPointTo` comes first. A press
    // lasts until a second call with `press` false.
    XTestFakeKeyEvent(c.display, code, press ? True : False, CurrentTime);
    XSync(c.display, False);
    return true;
}

bool closeWindow(const std::string& display, unsigned long window) {
    Connection c(display);
    if (!c.display)
        return false;
    // Asks as a window manager would, leaving the program to close itself; true means only that
    // the request was sent.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(c.display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(c.display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(c.display, window, False, NoEventMask, &event);
    XSync(c.display, False);
    return true;
}

std::vector<unsigned long> grabWindow(const std::string& display, unsigned long window, int x,
                                      int y, int w, int h) {
    std::vector<unsigned long> pixels;
    Connection c(display);
    if (!c.display)
        return pixels;
    XImage* image = XGetImage(c.display, window, x, y, static_cast<unsigned>(w),
                              static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (!image)
        return pixels;
    pixels.reserve(static_cast<std::size_t>(w) * h);
    // Row by row, so pixel (i, j) lands at j * w + i: with w = 10, (3, 2) is element 23.
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            pixels.push_back(XGetPixel(image, i, j) & 0xFFFFFF);
    XDestroyImage(image);
    return pixels;
}
