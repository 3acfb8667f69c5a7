/*
 * Sends each message to standard error and then to one display: the stored presenter if there is
 * one, otherwise the platform's window with the stored parent.
 */
#include "MessageBox.h"

#include "Platform.h"

#include <cstdio>

namespace {

MessagePresenter g_presenter;
Torva::Window* g_parentWindow = nullptr;

} // namespace

void showMessage(const std::string& text, const std::string& caption) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    // Flushed first, since the call below may wait for the player.
    std::fflush(stderr);
    if (g_presenter)
        g_presenter(text, caption);
    else
        showMessageWindow(text, caption, g_parentWindow);
}

void setMessagePresenter(MessagePresenter presenter) {
    g_presenter = std::move(presenter);
}

void setMessageParentWindow(Torva::Window* window) {
    g_parentWindow = window;
}

void forgetMessageParentWindow(const Torva::Window* window) {
    if (window && g_parentWindow == window)
        g_parentWindow = nullptr;
}
