/*
 * Reads a text file into a list of its non-empty lines, in file order.
 */
#include "RouteFile.h"

#include <fstream>

std::vector<std::string> readRouteFile(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> moves;
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            moves.push_back(line);
    return moves;
}
