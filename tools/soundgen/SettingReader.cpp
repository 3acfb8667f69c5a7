/*
 * Checks and converts the words of one setting line, where word 0 is the key and the values start
 * at index 1. The checks return false once fail has filled the shared error, so callers can chain
 * them and stop at the first problem.
 */
#include "SettingReader.h"

SettingReader::SettingReader(const std::string& path, const SourceLine& line, SourceError& error)
    : path_(path), line_(line), error_(error) {}

bool SettingReader::fail(const std::string& message) {
    error_ = {path_, line_.number, message};
    return false;
}

// value is overwritten before the range test, so after a failure it can hold the rejected number.
bool SettingReader::number(std::size_t index, double low, double high, double& value) {
    if (index >= count())
        return fail("'" + key() + "' needs more values");
    if (!parseNumber(word(index), value) || value < low || value > high)
        return fail("'" + key() + "': '" + word(index) + "' is not a number from " +
                    formatNumber(low) + " to " + formatNumber(high));
    return true;
}

bool SettingReader::milliseconds(std::size_t index, double& seconds) {
    double ms = 0.0;
    if (!number(index, 0, 10000, ms))
        return false;
    seconds = ms / 1000.0;
    return true;
}

bool SettingReader::noExtra(std::size_t limit) {
    if (count() > limit)
        return fail("'" + key() + "' has too many values");
    return true;
}

// to_string gives six decimals, so 0.05 comes as "0.050000". The point stops the erasing: 10000
// becomes "10000." and then "10000", keeping its own zeros.
std::string formatNumber(double value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}
