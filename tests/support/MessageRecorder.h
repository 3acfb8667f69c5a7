#pragma once

#include <string>
#include <vector>

// Replaces the message box for its lifetime and records what would have been shown.
class MessageRecorder {
  public:
    struct Message {
        std::string text;
        std::string caption;
    };

    MessageRecorder();
    ~MessageRecorder();

    std::vector<Message> messages;
};
