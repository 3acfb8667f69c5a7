#pragma once

#include "FramePacer.h"

#include <functional>

namespace Torva {
class Program;
}

// The web's framework root: makes the one window (a Torva::WebWindow on the page's
// canvas), fixes the GL state, and drives the Program through begin, a first frame and
// then one game frame per browser refresh that the pacer lets through (30 a second).
// Key events of the page go to the keyboard as they arrive, which is before the next
// frame's update, as on the desktop.
//
// run() is start() followed by frames from the browser's refresh callback; tests and
// the page's replay call start() and frame() themselves.
class WebRoot {
  public:
    // Starts and hands the loop to the browser; returns at once.
    void run(Torva::Program* program);

    // Window, WebGL check and GL state, begin and the first frame. False when the
    // browser has no WebGL: the player has been told and nothing runs.
    bool start(Torva::Program* program);
    // One iteration of the frame loop; false once the loop has finished.
    bool frame();
    // The page is going away: the window closes and the loop ends as it does on the
    // desktop, with the scene's and the Program's end.
    void leave();

    Torva::Program* program = nullptr;
    // Told after every game frame, with how long its update and render took.
    std::function<void(double workMs)> frameListener;

  private:
    FramePacer pacer{30};
    unsigned pacerRate = 30;
};
