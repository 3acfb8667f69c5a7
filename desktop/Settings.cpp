#include "Settings.h"

#include "TorvaFramework/Resources.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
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

// What an editor may put before the first line of a UTF-8 file.
const std::string kByteOrderMark = "\xEF\xBB\xBF";

const char* const kKeys[] = {"fullscreen", "mute", "calm", "scale"};

// The text after "key = " for one of kKeys.
std::string valueText(const Settings& settings, const std::string& key) {
    if (key == "scale")
        return settings.fill ? "fill" : "sharp";
    const bool on = key == "fullscreen" ? settings.fullscreen
                    : key == "mute"     ? settings.mute
                                        : settings.calm;
    return on ? "true" : "false";
}

// The key of a `key = value` line, or "" for a blank line, a comment or a section.
std::string keyOf(const std::string& line) {
    const std::string content = trimmed(line);
    if (content.empty() || content[0] == '#' || content[0] == ';' || content[0] == '[')
        return "";
    const std::size_t equals = content.find('=');
    return equals == std::string::npos ? "" : trimmed(content.substr(0, equals));
}

// `text` with `key = value` in place of every line of that key, or added at the end;
// every other line stays as it is.
std::string withValue(const std::string& text, const std::string& key, const std::string& value) {
    std::string out;
    bool found = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string line = text.substr(start, end - start);
        start = end;
        if (keyOf(line) == key) {
            out += key + " = " + value + "\n";
            found = true;
        } else {
            out += line;
        }
    }
    if (!found) {
        if (!out.empty() && out.back() != '\n')
            out += '\n';
        out += key + " = " + value + "\n";
    }
    return out;
}

// Whether `name` is one of mkstemp's names for `base`: base, a dot, six letters or digits.
bool isTemporaryOf(const std::string& name, const std::string& base) {
    if (name.size() != base.size() + 7 || name.compare(0, base.size() + 1, base + ".") != 0)
        return false;
    for (std::size_t i = base.size() + 1; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

// Removes the temporary files an interrupted write left in `folder` (a kill between the
// temporary's making and its rename): regular files of the settings file's own temporary
// pattern only. Called with the folder locked, so no other write's temporary is among them.
void removeLeftovers(const std::string& folder, const std::string& base) {
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (!isTemporaryOf(name, base))
            continue;
        const std::string path = folder + "/" + name;
        struct stat info {};
        if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && unlink(path.c_str()) == 0)
            std::printf("settings: removed %s, left by an interrupted write\n", path.c_str());
    }
    closedir(dir);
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
    std::size_t start =
        text.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0 ? kByteOrderMark.size() : 0;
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

bool writeSettings(const std::string& path, const Settings& settings, const char* key) {
    if (path.empty())
        return false;
    const std::filesystem::path file(path);
    const std::string parent = file.parent_path().string();
    const std::string folder = parent.empty() ? "." : parent;
    if (!makeFolders(folder)) {
        std::printf("settings: cannot make %s: %s\n", folder.c_str(), std::strerror(errno));
        return false;
    }
    // Another instance of the game writes through the same lock: each reads what the
    // other wrote before changing its own key, and no temporary of a live write is ever
    // taken for a leftover. Without the lock (a file system that has none) the write
    // still happens.
    const int lock = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock >= 0)
        flock(lock, LOCK_EX);
    removeLeftovers(folder, file.filename().string());

    // The file as it is, when it reads as settings; otherwise it is replaced whole, but
    // only once it is kept aside: what the player had there (a calm = true among the
    // damage) is never simply lost.
    std::string text = settingsText(settings);
    std::string problem;
    if (const std::optional<std::vector<char>> bytes = readFile(path, kMaxSettingsBytes)) {
        std::string current(bytes->data(), bytes->size() - 1);
        Settings ignored;
        if (parseSettings(current, &ignored, &problem)) {
            if (current.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0)
                current.erase(0, kByteOrderMark.size());
            text = std::move(current);
            problem.clear();
        }
    } else {
        struct stat info {};
        if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            problem = "it cannot be read, or is too large";
    }
    if (!problem.empty()) {
        const std::string aside = path + ".bad";
        if (std::rename(path.c_str(), aside.c_str()) == 0)
            std::printf("settings: %s was damaged (%s); kept as %s\n", path.c_str(),
                        problem.c_str(), aside.c_str());
    }
    for (const char* each : kKeys)
        if (!key || std::strcmp(key, each) == 0)
            text = withValue(text, each, valueText(settings, each));

    bool done = false;
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        std::printf("settings: cannot write in %s: %s\n", folder.c_str(), std::strerror(errno));
    } else {
        const bool written = writeAll(fd, text) && fchmod(fd, 0644) == 0 && fsync(fd) == 0;
        const int error = errno;
        close(fd);
        if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
            std::printf("settings: cannot write %s: %s\n", path.c_str(),
                        std::strerror(written ? errno : error));
            unlink(temporary.c_str());
        } else {
            done = true;
        }
    }
    if (lock >= 0)
        close(lock); // and with it the lock
    return done;
}
