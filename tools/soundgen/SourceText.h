#pragma once

#include <string>
#include <vector>

// A source file split into lines of whitespace-separated words. A word starting with
// '#' begins a comment that runs to the end of the line; '#' inside a word is kept, so
// a sharp note like "c#5" still reads as one word.
struct SourceLine {
    int number = 0;
    std::vector<std::string> words;
};

struct SourceText {
    std::string path;
    std::vector<SourceLine> lines; // only lines that hold at least one word
};

// The first problem found in a source, reported as "path:line: message".
struct SourceError {
    std::string path;
    int line = 0;
    std::string message;

    std::string text() const;
};

bool readSourceText(const std::string& path, SourceText& out, SourceError& error);

// Number parsing that rejects trailing junk, so "12x" is an error rather than 12.
bool parseNumber(const std::string& word, double& value);
bool parseInteger(const std::string& word, int& value);
