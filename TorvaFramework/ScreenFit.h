#pragma once

// Where an image goes in a window: scaled by the largest whole factor that fits (at
// least 1) and centred, so every image pixel is a square of screen pixels and what is
// left around it is a border of equal width on each side (the odd pixel to the right
// or below). The 480 x 320 game image in the 960 x 640 window is scale 2 at (0, 0).
struct ScreenFit {
    int x;
    int y;
    int width;
    int height;
    int scale;
};

ScreenFit fitImage(int windowWidth, int windowHeight, int imageWidth, int imageHeight);
