#pragma once

#include <string>
#include <vector>

// Where the game's data lives. A build keeps it next to the executable (build/res); an
// installed game keeps it in <prefix>/share/tarviks-quest/res beside <prefix>/bin. The
// game names every file "res/" + name, so the folder holding the data folder becomes the
// working directory and every path, message and trace line stays as it was.

// The data folders to try for an executable in `exeDir`, in order: next to it, then the
// installed one relative to it, then the one of the prefix the build was configured for
// (when that is another place).
std::vector<std::string> dataFolderCandidates(const std::string& exeDir,
                                              const std::string& configuredDataFolder);

// The first candidate that is a folder, or empty.
std::string findDataFolder(const std::vector<std::string>& candidates);

// The folder of the running executable, or empty when the system does not say.
std::string executableDir();

// Makes the folder that holds `dataFolder` the working directory; false when it cannot.
bool enterDataFolder(const std::string& dataFolder);

// What the player is told when no data folder exists: the places looked at.
std::string missingDataMessage(const std::vector<std::string>& tried);
