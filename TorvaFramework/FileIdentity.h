#pragma once

#include <string>
#include <sys/stat.h>
#include <sys/types.h>

// Which file a path named at one moment: a file replaced or rewritten since (a test
// putting a broken file in place, say) no longer has the same identity. Work done ahead
// on a worker thread keeps the identity of what it read, and is used only while the path
// still names that file.
struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    // The change time: unlike the modification time no user can set it back, so a file
    // rewritten in place with its old size and time (cp -p, tar, rsync --inplace) differs.
    timespec changed{};

    bool operator==(const FileIdentity& o) const;
};

// The identity of what `path` names now; `exists` is false when it names nothing.
FileIdentity fileIdentity(const std::string& path);
// The identity of the file `info` describes (from stat or fstat).
FileIdentity fileIdentityOf(const struct stat& info);
