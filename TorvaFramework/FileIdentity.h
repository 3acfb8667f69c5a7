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

    bool operator==(const FileIdentity& o) const;
};

// The identity of what `path` names now; `exists` is false when it names nothing.
FileIdentity fileIdentity(const std::string& path);
