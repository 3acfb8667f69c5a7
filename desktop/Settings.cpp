#include "Settings.h"

#include "TorvaFramework/Resources.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A settings file is a few dozen bytes; anything near this is not one.
constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

std::string trimmed(const std::string& s) {
    const char* space = " \t\r";
    const std::size_t first = s.find_first_not_of(space);
    if (first == std::string::npos)
        return "";
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

bool absolute(const char* path) {
    return path && path[0] == '/';
}

// mkdir -p for the folder of the settings file, private to the user as the XDG rules ask.
bool makeFolders(const std::string& folder) {
    for (std::size_t at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '/')
            continue;
        const std::string part = folder.substr(0, at);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat info {};
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

std::string settingsPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string folder;
    if (absolute(config)) {
        folder = config;
    } else {
        const char* home = std::getenv("HOME");
        if (!absolute(home))
            return "";
        folder = std::string(home) + "/.config";
    }
    return folder + "/tarviks-quest/settings.ini";
}

bool parseSettings(const std::string& text, Settings* out, std::string* problem) {
    if (text.find('\0') != std::string::npos) {
        *problem = "not a text file";
        return false;
    }
    Settings parsed = *out;
    std::size_t start = 0;
    for (int line = 1; start <= text.size(); ++line) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string content = trimmed(text.substr(start, end - start));
        start = end + 1;
        if (content.empty() || content[0] == '#' || content[0] == ';')
            continue;
        if (content.front() == '[' && content.back() == ']')
            continue;
        const std::size_t equals = content.find('=');
        if (equals == std::string::npos) {
            *problem = "line " + std::to_string(line) + " is not key = value";
            return false;
        }
        const std::string key = trimmed(content.substr(0, equals));
        const std::string value = trimmed(content.substr(equals + 1));
        if (key == "scale") {
            if (value != "sharp" && value != "fill") {
                *problem = "line " + std::to_string(line) + ": scale must be sharp or fill";
                return false;
            }
            parsed.fill = value == "fill";
            continue;
        }
        bool* field = key == "fullscreen" ? &parsed.fullscreen
                      : key == "mute"     ? &parsed.mute
                      : key == "calm"     ? &parsed.calm
                                          : nullptr;
        if (!field) {
            std::printf("settings: line %i: unknown key \"%s\" skipped\n", line, key.c_str());
            continue;
        }
        if (value == "true") {
            *field = true;
        } else if (value == "false") {
            *field = false;
        } else {
            *problem = "line " + std::to_string(line) + ": " + key + " must be true or false";
            return false;
        }
    }
    *out = parsed;
    return true;
}

Settings readSettings(const std::string& path) {
    Settings settings;
    if (path.empty()) {
        std::printf("settings: no home folder, nothing is remembered\n");
        return settings;
    }
    if (access(path.c_str(), F_OK) != 0) {
        std::printf("settings: %s not there, using the defaults\n", path.c_str());
        return settings;
    }
    const std::optional<std::vector<char>> bytes = readFile(path, kMaxSettingsBytes);
    if (!bytes) {
        std::printf("settings: cannot read %s, using the defaults\n", path.c_str());
        return settings;
    }
    // readFile adds one zero byte after the file's own bytes.
    const std::string text(bytes->data(), bytes->size() - 1);
    std::string problem;
    if (!parseSettings(text, &settings, &problem))
        std::printf("settings: %s is damaged (%s), using the defaults\n", path.c_str(),
                    problem.c_str());
    return settings;
}

std::string settingsText(const Settings& settings) {
    auto flag = [](bool on) { return on ? "true" : "false"; };
    return std::string("# Tarvik's Quest remembers these between runs.\n") +
           "fullscreen = " + flag(settings.fullscreen) + "\n" + "mute = " + flag(settings.mute) +
           "\n" + "calm = " + flag(settings.calm) + "\n" +
           "scale = " + (settings.fill ? "fill" : "sharp") + "\n";
}

bool writeSettings(const std::string& path, const Settings& settings) {
    if (path.empty())
        return false;
    const std::string parent = std::filesystem::path(path).parent_path().string();
    const std::string folder = parent.empty() ? "." : parent;
    if (!makeFolders(folder)) {
        std::printf("settings: cannot make %s: %s\n", folder.c_str(), std::strerror(errno));
        return false;
    }
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        std::printf("settings: cannot write in %s: %s\n", folder.c_str(), std::strerror(errno));
        return false;
    }
    const bool written =
        writeAll(fd, settingsText(settings)) && fchmod(fd, 0644) == 0 && fsync(fd) == 0;
    const int error = errno;
    close(fd);
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::printf("settings: cannot write %s: %s\n", path.c_str(),
                    std::strerror(written ? errno : error));
        unlink(temporary.c_str());
        return false;
    }
    return true;
}
