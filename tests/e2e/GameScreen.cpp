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

// Text is drawn white and the palette has no white, so white pixels in the title's rows
// mean the title is up. Counting merely lit pixels is not enough: the town's own tiles
// can light as many there, depending on the flicker's colours.
static bool whiteish(unsigned long rgb) {
    return ((rgb >> 16) & 0xFF) > 96 && ((rgb >> 8) & 0xFF) > 96 && (rgb & 0xFF) > 96;
}

bool titleShows(unsigned long window) {
    int n = 0;
    for (unsigned long p : grabWindow(window, 64, 96, 512, 32))
        n += whiteish(p);
    return n > 400;
}
