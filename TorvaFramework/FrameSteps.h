#pragma once

namespace Torva {

class KeyboardInput;
class Program;

// The steps every platform's root takes once its own work is done (events delivered,
// the pace kept), written once so that the game runs the same on every platform.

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
