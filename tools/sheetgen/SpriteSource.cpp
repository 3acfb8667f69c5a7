/*
 * Reads sprite text files line by line into SpriteBlocks and maps pixel characters to alpha. A
 * header line opens a block, the lines after it become its rows, and a blank line closes it. Only
 * the header's syntax and number ranges are checked here; characters, widths and fit wait until
 * the block is placed. The first error ends the reading, with the blocks found so far left in the
 * vector.
 */
#include "SpriteSource.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

int pixelAlpha(char c) {
    switch (c) {
    case '.':
        return 0;
    case ',':
        return 48;
    case ':':
        return 96;
    case '+':
        return 144;
    case 'o':
        return 200;
    case '#':
        return 255;
    default:
        return -1;
    }
}

namespace {

// The six-character limit keeps the number far from overflow, and the end check refuses trailing
// text such as "12x". On failure value is untouched.
bool readInt(const std::string& text, int& value) {
    if (text.empty() || text.size() > 6)
        return false;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0')
        return false;
    value = static_cast<int>(v);
    return true;
}

std::string parseHeader(const std::string& text, SpriteBlock& block) {
    std::istringstream in(text);
    std::string word;
    in >> word; // "sprite"
    if (!(in >> block.name))
        return "sprite without a name";
    auto number = [&](int& value, int low, int high) {
        std::string t;
        return (in >> t) && readInt(t, value) && value >= low && value <= high;
    };
    while (in >> word) {
        if (word == "frame" || word == "frames") {
            std::string range;
            in >> range;
            // "3-5" gives 3 and 5, while "7" gives 7 for both ends. A missing range or "-3" leaves
            // the first half empty, which readInt() refuses.
            const std::size_t dash = range.find('-');
            const std::string a = range.substr(0, dash);
            const std::string b = dash == std::string::npos ? a : range.substr(dash + 1);
            if (!readInt(a, block.firstFrame) || !readInt(b, block.lastFrame) ||
                block.firstFrame < 0 || block.lastFrame < block.firstFrame)
                return "bad frame range '" + range + "'";
        } else if (word == "at") {
            // Kept apart from the offsets because 'at 0 0' differs from no 'at': it permits a
            // piece smaller than the rectangle.
            block.placed = true;
            if (!number(block.atX, -4096, 4096) || !number(block.atY, -4096, 4096))
                return "'at' needs two pixel numbers";
        } else if (word == "scale") {
            if (!number(block.scale, 1, 8))
                return "'scale' needs a number from 1 to 8";
        } else if (word == "repeat") {
            if (!number(block.repeatX, 1, 1024) || !number(block.repeatY, 1, 1024))
                return "'repeat' needs two counts";
        } else if (word == "boil") {
            block.boil = true;
        } else {
            return "unknown option '" + word + "'";
        }
    }
    return "";
}

bool isBlank(const std::string& s) {
    return s.find_first_not_of(" \t") == std::string::npos;
}

} // namespace

std::string parseSpriteFile(const std::string& path, std::vector<SpriteBlock>& blocks) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return path + ":0: cannot read the file";
    std::string text;
    int lineNo = 0;
    SpriteBlock* open = nullptr;
    while (std::getline(in, text)) {
        ++lineNo;
        // The file is opened in binary, so a carriage return arrives here and would otherwise
        // count towards the row's width.
        while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
            text.pop_back();
        if (isBlank(text)) {
            open = nullptr;
            continue;
        }
        // Skipped without closing the block, so a comment may stand between pixel rows.
        if (text.rfind("//", 0) == 0)
            continue;
        if (text.rfind("sprite ", 0) == 0 || text == "sprite") {
            SpriteBlock block;
            block.file = path;
            block.line = lineNo;
            const std::string error = parseHeader(text, block);
            if (!error.empty())
                return block.where(lineNo) + error;
            blocks.push_back(block);
            // push_back() may move the blocks, so the pointer is taken afresh after each one.
            open = &blocks.back();
            continue;
        }
        if (!open)
            return path + ":" + std::to_string(lineNo) + ": pixel rows outside a sprite block";
        open->rows.push_back(text);
        open->rowLines.push_back(lineNo);
    }
    return "";
}
