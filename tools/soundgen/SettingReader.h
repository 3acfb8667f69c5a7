#pragma once

#include "SourceText.h"

#include <string>

// Reads the values of one setting line ("envelope 4 90 0.6 60") with range checks. The
// first problem is kept in error, in the form every message of the tool takes.
class SettingReader {
  public:
    SettingReader(const std::string& path, const SourceLine& line, SourceError& error);

    const std::string& key() const { return line_.words[0]; }
    std::size_t count() const { return line_.words.size(); }
    const std::string& word(std::size_t index) const { return line_.words[index]; }
    int lineNumber() const { return line_.number; }

    bool number(std::size_t index, double low, double high, double& value);
    // A value given in milliseconds, stored in seconds.
    bool milliseconds(std::size_t index, double& seconds);
    // False if the line holds more than count words, the key included.
    bool noExtra(std::size_t count);
    bool fail(const std::string& message);

  private:
    const std::string& path_;
    const SourceLine& line_;
    SourceError& error_;
};

// A number without trailing zeros, as the messages show it.
std::string formatNumber(double value);
