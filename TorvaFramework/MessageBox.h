#pragma once

#include <functional>
#include <string>

// Shows a warning the player must see and returns when it has been dismissed. The text
// also goes to standard error. Without a display only standard error gets it.
void showMessage(const std::string& text, const std::string& caption);

// Who shows the message. Tests replace it to record text and caption instead of
// opening a window; an empty presenter restores the real one.
using MessagePresenter = std::function<void(const std::string& text, const std::string& caption)>;
void setMessagePresenter(MessagePresenter presenter);

namespace Torva {
class Window;
}
// The program's window, whose GL context is made current again after a message window
// closed.
void setMessageParentWindow(Torva::Window* window);
// Forgets the window if it is the one set above; called when that window goes away,
// so a later message never touches a destroyed window.
void forgetMessageParentWindow(const Torva::Window* window);
