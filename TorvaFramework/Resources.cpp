#include "Resources.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string resPath(const std::string& name) {
    return "res/" + name;
}

namespace {

// Opens `path` for reading only when it names a regular file. O_NONBLOCK keeps the open
// itself from waiting on a FIFO for a writer, and the type is asked of what was opened,
// so a path swapped between a look and the open cannot slip a device or a pipe in.
int openRegular(const std::string& path, struct stat* info) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (fstat(fd, info) != 0 || !S_ISREG(info->st_mode) || info->st_size < 0) {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

bool isReadableFile(const std::string& path) {
    struct stat info {};
    const int fd = openRegular(path, &info);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

std::optional<std::vector<char>> readFile(const std::string& path, std::size_t maxBytes,
                                          FileIdentity* identity) {
    struct stat info {};
    const int fd = openRegular(path, &info);
    if (fd < 0)
        return std::nullopt;
    if (identity)
        *identity = fileIdentityOf(info);
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        close(fd);
        return std::nullopt;
    }
    const std::size_t size = static_cast<std::size_t>(info.st_size);
    std::vector<char> buffer(size + 1, 0);
    // A short read (the file shrank since it was measured) leaves the rest zero, which is
    // what callers of a text file want; a file that grew is read up to its measured size.
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = read(fd, buffer.data() + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    close(fd);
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
