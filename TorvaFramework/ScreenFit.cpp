#include "ScreenFit.h"

#include <algorithm>

ScreenFit fitImage(int windowWidth, int windowHeight, int imageWidth, int imageHeight) {
    int scale = 1;
    if (imageWidth > 0 && imageHeight > 0)
        scale = std::max(1, std::min(windowWidth / imageWidth, windowHeight / imageHeight));
    const int width = imageWidth * scale;
    const int height = imageHeight * scale;
    return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height, scale};
}
