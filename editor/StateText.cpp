/*
 * Turns text into length-prefixed fields and back: a field holding "a:b" is written as "3:a:b",
 * and the reader takes its three bytes by count, never searching for an end.
 */
#include "StateText.h"

StateWriter& StateWriter::field(const std::string& text) {
    out += std::to_string(text.size());
    out += ':';
    out += text;
    return *this;
}

bool StateReader::field(std::string& text) {
    std::size_t length = 0;
    std::size_t digits = 0;
    while (at + digits < in.size() && in[at + digits] >= '0' && in[at + digits] <= '9') {
        if (digits == 12)
            return false;
        length = length * 10 + static_cast<std::size_t>(in[at + digits] - '0');
        ++digits;
    }
    if (digits == 0 || at + digits >= in.size() || in[at + digits] != ':')
        return false;
    const std::size_t start = at + digits + 1;
    // Subtracting keeps the check from wrapping, as start + length could; the colon just found
    // puts start within the text.
    if (length > in.size() - start)
        return false;
    text = in.substr(start, length);
    at = start + length;
    return true;
}

bool StateReader::number(int& value, int most) {
    std::string text;
    // Nine digits fit an int.
    if (!field(text) || text.empty() || text.size() > 9)
        return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return value <= most;
}
