#pragma once

namespace Torva {
class Program;
}

// The framework root: creates the one window with its GL context, fixes the GL state,
// and drives the Program through begin, a first frame and the frame loop.
//
// run() is start() followed by frame() until it answers false; tests call the two
// halves themselves to run an exact number of frames.
class WindowsRoot {
  public:
    int run(Torva::Program* program);

    // Creation of the window, the GL check and set-up, begin and the first frame.
    // Ends the process (status 0) when the GL version is refused.
    void start(Torva::Program* program);
    // One iteration of the frame loop; false once the loop has finished.
    bool frame();

    Torva::Program* program = nullptr;
};
