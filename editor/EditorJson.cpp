/*
 * Writes JSON by appending to one string, with the commas worked out from a single flag. first is
 * true where the next item must have no comma: at the start, after an opening bracket and after a
 * key.
 */
#include "EditorJson.h"

#include <cstdio>

void EditorJson::separate() {
    if (!first)
        out += ',';
    first = false;
}

EditorJson& EditorJson::open(char bracket) {
    separate();
    out += bracket;
    first = true;
    return *this;
}

EditorJson& EditorJson::close(char bracket) {
    out += bracket;
    // The closed list or object is itself an item, so what follows it needs a comma.
    first = false;
    return *this;
}

EditorJson& EditorJson::key(const std::string& name) {
    value(name);
    out += ':';
    first = true;
    return *this;
}

EditorJson& EditorJson::value(const std::string& text) {
    separate();
    out += '"';
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", u);
            out += escape;
        } else {
            out += c;
        }
    }
    out += '"';
    return *this;
}

EditorJson& EditorJson::value(int number) {
    separate();
    out += std::to_string(number);
    return *this;
}

// The const char* overload must stay beside this one: without it a string literal would convert to
// bool before std::string and be written as true.
EditorJson& EditorJson::value(bool flag) {
    separate();
    out += flag ? "true" : "false";
    return *this;
}

EditorJson& EditorJson::values(const std::vector<std::string>& texts) {
    open('[');
    for (const std::string& t : texts)
        value(t);
    return close(']');
}
