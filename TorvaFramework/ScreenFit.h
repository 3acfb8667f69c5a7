#pragma once

// How the image meets a screen larger than it.
enum class ScreenScale {
    // The largest whole factor that fits (at least 1): every image pixel is a square of
    // screen pixels, all the same size.
    Sharp,
    // The largest factor that fits, fractions allowed: the image reaches two opposite
    // edges of the screen. Still nearest-neighbour, so nothing is blurred, but some image
    // pixels are a screen pixel wider or taller than others.
    Fill,
};

// Where an image goes in a window, centred, with what is left around it a border of
// equal width on each side (the odd pixel to the right or below). The 480 x 320 game
// image in the 960 x 640 window is scale 2 at (0, 0) either way.
struct ScreenFit {
    int x;
    int y;
    int width;
    int height;
    int scale; // the whole part of the factor (the factor itself for Sharp)
};

ScreenFit fitImage(int windowWidth, int windowHeight, int imageWidth, int imageHeight,
                   ScreenScale how = ScreenScale::Sharp);

// The choice the program's picture follows; Sharp until set. Set once at start-up and by
// the player's key, on the one thread that draws.
void setScreenScale(ScreenScale how);
ScreenScale screenScale();
