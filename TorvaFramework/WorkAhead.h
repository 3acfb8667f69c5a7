#pragma once

#include "Platform.h"

#include <functional>
#include <optional>
#include <thread>
#include <utility>

namespace Torva {

// One piece of work started ahead of the place that needs its value, so that it runs
// while the window is being made. Where the platform has worker threads (Platform.h:
// workersAvailable) the work runs on one at once; where it has none nothing runs, take()
// answers nothing and the caller does the work itself at the place that needs it, as it
// would without working ahead.
template <class T> class WorkAhead {
  public:
    WorkAhead() = default;
    WorkAhead(const WorkAhead&) = delete;
    WorkAhead& operator=(const WorkAhead&) = delete;

    // Waits for work still running: a program may end before it takes the value.
    ~WorkAhead() { wait(); }

    // Starts `work`; false, and nothing runs, when it was started before or the platform
    // has no workers.
    bool start(std::function<T()> work) {
        if (begun || !workersAvailable())
            return false;
        begun = true;
        worker = std::thread([this, work = std::move(work)] { value = work(); });
        return true;
    }

    // The work's value, waiting for it if need be; nothing when it never ran or the value
    // was taken already.
    std::optional<T> take() {
        if (!begun || taken)
            return std::nullopt;
        wait(); // after which `value` is this thread's to read
        taken = true;
        std::optional<T> result = std::move(value);
        value.reset();
        return result;
    }

    // Waits for the work, keeping its value.
    void wait() {
        if (worker.joinable())
            worker.join();
    }

  private:
    bool begun = false;
    bool taken = false;
    std::optional<T> value; // written by the worker only, before it ends
    std::thread worker;
};

} // namespace Torva
