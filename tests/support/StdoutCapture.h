#pragma once

#include <string>
#include <utility>

// Captures what the process writes to standard output, from construction to text();
// everything printed before it is flushed away first. One capture at a time.
class StdoutCapture {
  public:
    StdoutCapture();
    ~StdoutCapture();
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;
    std::string text();

  private:
    bool capturing = true;
};

// Standard output of `action`.
template <typename F> std::string traceOf(F&& action) {
    StdoutCapture capture;
    std::forward<F>(action)();
    return capture.text();
}
