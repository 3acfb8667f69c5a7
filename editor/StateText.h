#pragma once

#include <string>

// The editor's kept state as one text: fields written one after another, each as its
// length, a colon and its bytes, so any text (line ends, colons and all) comes back as it
// went in. The reader trusts nothing: a length that runs past the end, or a number that is
// not one, is a damaged text.
class StateWriter {
  public:
    StateWriter& field(const std::string& text);
    StateWriter& number(int value) { return field(std::to_string(value)); }
    const std::string& text() const { return out; }

  private:
    std::string out;
};

class StateReader {
  public:
    explicit StateReader(const std::string& text) : in(text) {}
    // False at the end of the text or where it is damaged.
    bool field(std::string& text);
    // A whole number from 0 to `most`.
    bool number(int& value, int most);
    bool atEnd() const { return at == in.size(); }

  private:
    const std::string& in;
    std::size_t at = 0;
};
