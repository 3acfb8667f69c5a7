/*
 * Builds file identities from stat results and compares them field by field.
 */
#include "FileIdentity.h"

bool FileIdentity::operator==(const FileIdentity& o) const {
    // Nanoseconds count too, so two writes within one second can still be told apart.
    return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
           modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
           changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
}

FileIdentity fileIdentityOf(const struct stat& info) {
    FileIdentity id;
    id.exists = true;
    id.device = info.st_dev;
    id.inode = info.st_ino;
    id.size = info.st_size;
    id.modified = info.st_mtim;
    id.changed = info.st_ctim;
    return id;
}

FileIdentity fileIdentity(const std::string& path) {
    struct stat info {};
    // Any failure, not just a missing file, gives the default identity, so two failed lookups
    // compare equal.
    if (stat(path.c_str(), &info) != 0)
        return FileIdentity{};
    return fileIdentityOf(info);
}
