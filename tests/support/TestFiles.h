#pragma once

#include <string>

// A fresh directory under the system temp folder, removed with everything in it when
// the object goes.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    std::string file(const std::string& name) const { return path + "/" + name; }
    std::string path;
};

void writeFile(const std::string& path, const std::string& bytes);
std::string readText(const std::string& path);

// Runs a shell command, returning its exit status and collecting standard output and
// standard error together.
int runCommand(const std::string& command, std::string* output = nullptr);
