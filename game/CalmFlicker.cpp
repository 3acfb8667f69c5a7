#include "CalmFlicker.h"

#include "scTarvikRoom.h"

#include <cstdlib>

namespace {

constexpr std::int32_t kFontFrameCount = 84;
// Large single pictures: the backdrop and the ending picture (0), the side panel (2).
constexpr int kHeldIndices[] = {0, 2};

bool held(int index) {
    for (int h : kHeldIndices) {
        if (h == index)
            return true;
    }
    return false;
}

// A fixed scatter of cells over the groups, without rows or stripes a player would see.
int cellGroup(std::int32_t column, std::int32_t row) {
    std::uint32_t h = static_cast<std::uint32_t>(column) * 73856093u ^
                      static_cast<std::uint32_t>(row) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<int>(h % CalmFlicker::kGroups);
}

} // namespace

void CalmFlicker::advance(scTarvikRoom& room) {
    if (!running_)
        begin(room);
    if (++frames_ % kStepFrames == 0)
        step(room);
}

void CalmFlicker::begin(scTarvikRoom& room) {
    if (!room.tablesFilled)
        room.refillTables();
    for (int j = 0; j < 256; ++j) {
        lead_[j] = room.tintTable[j];
        for (std::uint32_t& c : shown_[j])
            c = room.tintTable[j];
        noise_[j] = std::rand() % kFontFrameCount;
    }
    for (std::int32_t& f : groupFrame_)
        f = room.animFrame;
    running_ = true;
    frames_ = 0;
    steps_ = 0;
}

void CalmFlicker::step(scTarvikRoom& room) {
    ++steps_;
    const int group = steps_ % kGroups;
    for (int j = 0; j < 256; ++j) {
        if ((steps_ + j) % kColourSteps == 0 && !held(j))
            lead_[j] = room.palette[std::rand() % 4];
        shown_[j][group] = lead_[j];
        // A sprite drawn through index j, and letter j of a text, belong to group j % 3.
        if (j % kGroups == group) {
            room.tintTable[j] = shown_[j][group];
            room.frameVariant[j] = std::rand() % 3;
            noise_[j] = std::rand() % kFontFrameCount;
        }
    }
    groupFrame_[group] = (groupFrame_[group] + 1) % 3;
    // The backdrop and the side panel boil with the first group.
    if (group == 0)
        room.animFrame = (room.animFrame + 1) % 3;
}

std::uint32_t CalmFlicker::tileColour(std::int32_t index, std::int32_t column,
                                      std::int32_t row) const {
    return shown_[index & 0xFF][cellGroup(column, row)];
}

std::int32_t CalmFlicker::tileFrame(std::int32_t column, std::int32_t row) const {
    return groupFrame_[cellGroup(column, row)];
}

std::int32_t CalmFlicker::noiseGlyph(std::size_t k) const {
    return noise_[k % 256];
}
