#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// A private X server (Xvfb) for one test, so nothing else that runs at the same time
// can take the keyboard focus from the window under test.
class PrivateDisplay {
  public:
    PrivateDisplay();
    ~PrivateDisplay();
    bool ok() const { return !name.empty(); }
    std::string name; // e.g. ":42"

  private:
    pid_t server = -1;
};

// A program started in the background with DISPLAY set; killed if still running at the
// end of the test. Its standard output goes to `outputFile`, or nowhere when empty.
class Child {
  public:
    Child(const std::string& program, const std::string& workingDir, const std::string& display,
          const std::vector<std::string>& arguments = {}, const std::string& outputFile = "");
    ~Child();
    // Waits up to `seconds` for the exit; the status, or -1 when it did not end.
    int waitForExit(double seconds);
    pid_t pid = -1;
};

// X requests to a window of another process, by its id on the given display.
unsigned long findWindowByName(const std::string& display, const std::string& title,
                               double seconds);
bool windowSize(const std::string& display, unsigned long window, int* width, int* height);
std::string windowName(const std::string& display, unsigned long window);
bool focusAndPointTo(const std::string& display, unsigned long window);
bool sendKey(const std::string& display, const char* keysymName, bool press);
bool closeWindow(const std::string& display, unsigned long window);
// 0xRRGGBB pixels of the window's region, row by row; empty when it cannot be read.
std::vector<unsigned long> grabWindow(const std::string& display, unsigned long window, int x,
                                      int y, int w, int h);
