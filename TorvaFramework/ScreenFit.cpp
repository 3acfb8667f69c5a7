/*
 * Computes the centred rectangle for an image in a window, and keeps the process-wide scaling
 * choice. fitImage does not read that choice; the caller passes it in.
 */
#include "ScreenFit.h"

#include <algorithm>

namespace {

ScreenScale g_screenScale = ScreenScale::Sharp;

} // namespace

ScreenFit fitImage(int windowWidth, int windowHeight, int imageWidth, int imageHeight,
                   ScreenScale how) {
    // Avoids dividing by zero below: an empty image becomes an empty rectangle at the window's
    // middle.
    if (imageWidth <= 0 || imageHeight <= 0)
        return {windowWidth / 2, windowHeight / 2, 0, 0, 1};
    int width = 0;
    int height = 0;
    // Whichever side runs out first decides: compared as cross products, so no
    // rounding picks the wrong one.
    const bool widthDecides = static_cast<long long>(windowWidth) * imageHeight <=
                              static_cast<long long>(windowHeight) * imageWidth;
    if (how == ScreenScale::Fill && windowWidth > 0 && windowHeight > 0) {
        // For 480 x 320 in 1920 x 1080 the height decides: 480 * 1080 / 320 gives 1620 x 1080 at
        // (150, 0).
        if (widthDecides) {
            width = windowWidth;
            height =
                static_cast<int>(static_cast<long long>(imageHeight) * windowWidth / imageWidth);
        } else {
            height = windowHeight;
            width =
                static_cast<int>(static_cast<long long>(imageWidth) * windowHeight / imageHeight);
        }
    } else {
        // The same sizes give min(4, 3) = 3, so 1440 x 960 at (240, 60). A window smaller than the
        // image keeps scale 1, and the offsets below turn negative.
        const int scale =
            std::max(1, std::min(windowWidth / imageWidth, windowHeight / imageHeight));
        width = imageWidth * scale;
        height = imageHeight * scale;
    }
    return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height,
            std::max(1, std::min(width / imageWidth, height / imageHeight))};
}

void setScreenScale(ScreenScale how) {
    g_screenScale = how;
}

ScreenScale screenScale() {
    return g_screenScale;
}
