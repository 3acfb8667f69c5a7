#pragma once

#include <string>
#include <vector>

// The world checker's winning route as tarvik-roomcheck --route FILE writes it: one move
// per line, a key name of the replay script (Left Right Up Down). Empty lines are
// skipped; a file that cannot be read gives no moves.
std::vector<std::string> readRouteFile(const std::string& path);
