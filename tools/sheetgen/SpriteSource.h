#pragma once

#include <string>
#include <vector>

// One block of a sprite source file: a header line naming the drawing and how it is
// placed, followed by rows of pixel characters (see assets/sprites/README.md).
struct SpriteBlock {
    std::string file;
    int line = 0; // line of the header
    std::string name;
    int firstFrame = -1; // -1: every frame of the drawing
    int lastFrame = -1;
    bool placed = false; // an "at" offset was given: a piece inside the rectangle
    int atX = 0;
    int atY = 0;
    int scale = 1;
    bool boil = false;
    int repeatX = 1;
    int repeatY = 1;
    std::vector<std::string> rows;
    std::vector<int> rowLines;

    std::string where(int atLine) const { return file + ":" + std::to_string(atLine) + ": "; }
};

// Alpha of a pixel character, or -1 for a character outside the legend. Every pixel is
// white; the greys are white at lower coverage so that they lighten whatever lies below
// instead of blotting it out, and the game's tint colours them all alike.
int pixelAlpha(char c);

// Reads every block of a source file. Returns an error "file:line: message" on a
// malformed header or an unreadable file, and an empty string on success.
std::string parseSpriteFile(const std::string& path, std::vector<SpriteBlock>& blocks);
