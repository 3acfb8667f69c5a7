#include "FileIdentity.h"

bool FileIdentity::operator==(const FileIdentity& o) const {
    return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
           modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
}

FileIdentity fileIdentity(const std::string& path) {
    struct stat info {};
    FileIdentity id;
    if (stat(path.c_str(), &info) != 0)
        return id;
    id.exists = true;
    id.device = info.st_dev;
    id.inode = info.st_ino;
    id.size = info.st_size;
    id.modified = info.st_mtim;
    return id;
}
