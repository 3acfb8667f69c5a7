#pragma once

#include <functional>

namespace Torva {

class KeyboardInput;
class Program;

// The steps every platform's root takes once its own work is done (the window made,
// events delivered, the pace kept), written once so that the game starts and runs the
// same on every platform.

// Tells the player that this machine's graphics cannot run the game; the root then
// starts nothing.
void tellGraphicsRefused();

// Once the window and its GL context are made: the GL state every platform starts from
// (`backEndGl` adds the back-end's own share, after the first clear), the program's
// begin and the first frame.
void startProgram(Program& program, const std::function<void()>& backEndGl);

// False, after the FATAL trace line naming `root`, for a program that has no renderer:
// the frame loop cannot go on without one.
bool hasRenderer(const Program& program, const char* root);

// The keyboard once the game has set it up; none before that, or for a null program.
KeyboardInput* initialisedKeyboard(Program* program);

// The first frame, right after begin(): the input methods updated, the program's update,
// the view reset, render, and the picture shown. No key has been delivered yet.
void runFirstFrame(Program& program);

// Every later frame: the same steps, then the keyboard's frame ends, so that keys
// pressed or let go during it no longer count as new.
void runFrame(Program& program);

// After the window has closed: the message box loses its parent window, then the scene
// and the program end.
void finishProgram(Program& program);

} // namespace Torva
