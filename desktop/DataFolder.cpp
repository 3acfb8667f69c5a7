/*
 * Locates the folder with the game's data and moves the process next to it. The executable's own
 * folder yields an ordered list of candidates, the first one that exists on disk is chosen, and
 * its parent becomes the working directory. An empty string means "not found" between these steps.
 */
#include "DataFolder.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// "a/b/c" gives "a/b"; "/c" gives ""; a name without a slash gives ".".
std::string parentOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return path.substr(0, slash);
}

bool isFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

std::vector<std::string> dataFolderCandidates(const std::string& exeDir,
                                              const std::string& configuredDataFolder) {
    std::vector<std::string> candidates;
    if (!exeDir.empty()) {
        candidates.push_back(exeDir + "/res");
        // "/usr/bin" gives "/usr/share/tarviks-quest/res"; for "/bin" the parent is "", which
        // still leaves an absolute path.
        candidates.push_back(parentOf(exeDir) + "/share/tarviks-quest/res");
    }
    // Compared as text, so only an identical spelling is kept from being listed twice.
    bool known = false;
    for (const std::string& c : candidates)
        known = known || c == configuredDataFolder;
    if (!configuredDataFolder.empty() && !known)
        candidates.push_back(configuredDataFolder);
    return candidates;
}

std::string findDataFolder(const std::vector<std::string>& candidates) {
    for (const std::string& c : candidates) {
        if (isFolder(c))
            return c;
    }
    return "";
}

std::string executableDir() {
    char path[PATH_MAX + 1] = {};
    // readlink adds no terminating zero, so the string below is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", path, PATH_MAX);
    if (n <= 0)
        return "";
    return parentOf(std::string(path, static_cast<std::size_t>(n)));
}

bool enterDataFolder(const std::string& dataFolder) {
    std::string holder = parentOf(dataFolder);
    // For "/res" the parent is "", which chdir would reject, so the root is named outright.
    if (holder.empty())
        holder = "/";
    if (chdir(holder.c_str()) != 0) {
        std::printf("data folder: cannot enter %s: %s\n", holder.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

std::string missingDataMessage(const std::vector<std::string>& tried) {
    std::string text = "Tarvik's Quest cannot find its data folder. It looked in:\n";
    for (const std::string& place : tried)
        text += "\n" + place;
    return text;
}
