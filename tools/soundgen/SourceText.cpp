/*
 * Splits a source into numbered lines of words and converts single words to numbers. The line
 * numbers come from the file itself, so messages built on them point at the right place.
 */
#include "SourceText.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

std::string SourceError::text() const {
    return path + ":" + std::to_string(line) + ": " + message;
}

bool readSourceText(const std::string& path, SourceText& out, SourceError& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // There is no line to blame yet, so the number is 0.
        error = {path, 0, "cannot open the file"};
        return false;
    }
    out.path = path;
    out.lines.clear();
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Extraction skips a carriage return as whitespace, so Windows line ends leave no trace in
        // the words.
        std::istringstream words(line);
        SourceLine parsed;
        parsed.number = number;
        std::string word;
        while (words >> word) {
            if (word[0] == '#')
                break;
            parsed.words.push_back(word);
        }
        // Blank and comment lines are dropped but still counted, and a kept line has a words[0].
        if (!parsed.words.empty())
            out.lines.push_back(std::move(parsed));
    }
    return true;
}

bool parseNumber(const std::string& word, double& value) {
    if (word.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(word.c_str(), &end);
    // errno catches overflow such as "1e999"; isfinite catches "inf" and "nan", which strtod
    // accepts.
    return errno == 0 && end == word.c_str() + word.size() && std::isfinite(value);
}

bool parseInteger(const std::string& word, int& value) {
    if (word.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(word.c_str(), &end, 10);
    // The limits fit an int, so the cast below loses nothing. A rejected word leaves value
    // untouched.
    if (errno != 0 || end != word.c_str() + word.size() || parsed < -1000000 || parsed > 1000000)
        return false;
    value = static_cast<int>(parsed);
    return true;
}
