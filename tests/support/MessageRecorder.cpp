/*
 * Routes message boxes into a vector through a presenter that captures this, which is why the
 * destructor has to uninstall it.
 */
#include "MessageRecorder.h"

#include "TorvaFramework/MessageBox.h"

MessageRecorder::MessageRecorder() {
    setMessagePresenter([this](const std::string& text, const std::string& caption) {
        messages.push_back({text, caption});
    });
}

MessageRecorder::~MessageRecorder() {
    setMessagePresenter(nullptr);
}
