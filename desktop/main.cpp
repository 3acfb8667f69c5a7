// The desktop game's process entry.
#include "DesktopGame.h"

int main(int argc, char** argv) {
    DesktopGame game;
    return game.run(std::vector<std::string>(argv + 1, argv + argc));
}
