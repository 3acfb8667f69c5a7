/*
 * Gives tests a scratch directory, byte-exact file reads and writes, and shell commands with their
 * output collected.
 */
#include "TestFiles.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tq-test-XXXXXX").string();
    // mkdtemp fills in the X's in place, so it needs the string's own writable buffer. On failure
    // path stays empty and the destructor removes nothing.
    if (char* made = mkdtemp(pattern.data()))
        path = made;
}

TempDir::~TempDir() {
    std::error_code ignored;
    if (!path.empty())
        std::filesystem::remove_all(path, ignored);
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

int runCommand(const std::string& command, std::string* output) {
    std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return -1;
    char chunk[4096];
    std::size_t n = 0;
    // Read to the end even when the caller wants no output, or a talkative command would block on
    // a full pipe.
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) {
        if (output)
            output->append(chunk, n);
    }
    const int status = pclose(pipe);
    // A command ended by a signal gives -1, the same as a pipe that could not be opened.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
