#pragma once

#include <string>

namespace Torva {
class Window;
}

// The platform's own message window behind showMessage: shows text and caption with an
// OK button and returns once the player dismissed it. Where there is no display it
// returns at once (showMessage has written the text to standard error already).
// `parent` is the program's window, if it has one, whose drawing must go on afterwards.
void showMessageWindow(const std::string& text, const std::string& caption, Torva::Window* parent);
