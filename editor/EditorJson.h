#pragma once

#include <string>
#include <vector>

// Builds the JSON texts the room editor's page reads from the bridge: objects and lists
// written in order, strings escaped.
class EditorJson {
  public:
    EditorJson& open(char bracket); // '{' or '['
    EditorJson& close(char bracket);
    EditorJson& key(const std::string& name);
    EditorJson& value(const std::string& text);
    EditorJson& value(const char* text) { return value(std::string(text)); }
    EditorJson& value(int number);
    EditorJson& value(bool flag);
    EditorJson& values(const std::vector<std::string>& texts);

    const std::string& text() const { return out; }

  private:
    void separate();
    std::string out;
    bool first = true;
};
