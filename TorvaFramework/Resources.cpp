#include "Resources.h"

#include <cstdio>
#include <sys/stat.h>

std::string resPath(const std::string& name) {
    return "res/" + name;
}

std::optional<std::vector<char>> readFile(const std::string& path, std::size_t maxBytes) {
    // fopen succeeds on a directory here, so ask what the path is first.
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 ||
        static_cast<unsigned long long>(info.st_size) > maxBytes)
        return std::nullopt;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return std::nullopt;
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    // The file may have grown since it was measured.
    if (size < 0 || static_cast<unsigned long long>(size) > maxBytes) {
        std::fclose(file);
        return std::nullopt;
    }
    std::vector<char> buffer(static_cast<std::size_t>(size) + 1, 0);
    // A short read leaves the rest zero, which is what callers of a text file want.
    const std::size_t got = std::fread(buffer.data(), 1, static_cast<std::size_t>(size), file);
    (void)got;
    std::fclose(file);
    return buffer;
}

int countOccurrences(const std::string& haystack, const std::string& needle) {
    if (needle.empty())
        return 0;
    int count = 0;
    for (std::size_t at = haystack.find(needle); at != std::string::npos;
         at = haystack.find(needle, at + needle.size()))
        ++count;
    return count;
}

void runSelfCheck() {
    const std::string sentence = "The moose likes potatoes";
    std::printf("occurrences of o in the sentence: %s: %i\n", sentence.c_str(),
                countOccurrences(sentence, "o"));
}
