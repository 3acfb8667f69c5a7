#include "GameScreen.h"

#include "XDisplay.h"

bool lit(unsigned long rgb) {
    return ((rgb >> 16) & 0xFF) > 96 || ((rgb >> 8) & 0xFF) > 96 || (rgb & 0xFF) > 96;
}

int litCount(const std::vector<unsigned long>& pixels) {
    int n = 0;
    for (unsigned long p : pixels)
        n += lit(p);
    return n;
}

bool titleShows(const std::string& display, unsigned long window) {
    return litCount(grabWindow(display, window, 64, 96, 512, 32)) > 400;
}
