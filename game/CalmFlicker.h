#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class scTarvikRoom;

// The flicker in calm colours. Normal play re-draws every colour and frame of the
// variation tables ten times a second, all at once. Calm colours keep the palette, the
// random choice, the one-pixel boil and the after-image, but:
// - nothing changes except on a step, every sixth frame (five a second), so no pixel can
//   change more than five times in a second, that is flash more than two and a half times;
// - everything drawn belongs to one of three groups (a tile by the thing it is part of, a
//   sprite by its variation index, a letter by its position); each step renews one group,
//   so one kind of tile never changes all over the screen at once;
// - a thing is the touching cells drawn in one colour index: a house (walls, roof,
//   window, door), a fence, a tree. Up to kThingCells cells it is all in one group, so it
//   never shows two colours at once; a larger stretch (a forest's edge, a cave wall, the
//   sea, a field of grass) is taken in blocks of kBlockCells x kBlockCells cells, each in
//   one group, so that a third of it at most changes together;
// - each variation index picks a new random palette colour every fourth step, and its
//   groups take it on in turn: the new colour spreads over a wall in three speckled steps;
// - the backdrop, the side panel and the ending picture (indices 0 and 2: each one large
//   picture) keep their colour.
// What moves (the view under a walk, typed letters) is held to the same pace by the
// program, which shows the window a copy of the image renewed every kStepFrames frames.
class CalmFlicker {
  public:
    static constexpr int kStepFrames = 6;
    static constexpr int kGroups = 3;
    static constexpr int kColourSteps = 4;
    static constexpr int kThingCells = 16;
    static constexpr int kBlockCells = 3;

    // Called every frame in calm colours in place of the normal table refresh. The first
    // call begins from the room's tables as they are (filling them if the room has not
    // yet), so switching calm colours on changes nothing at once.
    void advance(scTarvikRoom& room);
    // Normal colours again: the next advance begins afresh from the tables.
    void stop() { running_ = false; }

    std::uint32_t tileColour(std::int32_t index, std::int32_t column, std::int32_t row) const;
    std::int32_t tileFrame(std::int32_t column, std::int32_t row) const;
    // The frame of the "^" noise glyph at position k of a drawn text.
    std::int32_t noiseGlyph(std::size_t k) const;

  private:
    void begin(scTarvikRoom& room);
    void step(scTarvikRoom& room);
    // Which group each cell of the room's map is in (see above).
    void groupCells(const scTarvikRoom& room);
    int groupOf(std::int32_t column, std::int32_t row) const;

    bool running_ = false;
    int frames_ = 0;
    int steps_ = 0;
    std::uint32_t lead_[256] = {};           // the colour each index is heading for
    std::uint32_t shown_[256][kGroups] = {}; // the colour each group of it shows
    std::int32_t groupFrame_[kGroups] = {};  // tile frame of each group
    std::int32_t noise_[256] = {};
    std::vector<std::uint8_t> cellGroups_; // [row][column] over the room's map
    std::int32_t columns_ = 0;
    std::int32_t rows_ = 0;
};
