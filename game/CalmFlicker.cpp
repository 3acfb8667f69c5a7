/*
 * Renews a room's colours and frames one group at a time, so that a step changes only a third of
 * what is drawn. advance runs the clock: its first call copies the room's tables and sorts the
 * map's cells into groups, and every sixth call takes a step. Sprites see the result through the
 * room's own tables, which step writes, while tiles and noise letters ask tileColour, tileFrame
 * and noiseGlyph. The cell groups are worked out only in begin, so they hold until stop and the
 * next advance.
 */
#include "CalmFlicker.h"

#include "scTarvikRoom.h"

#include "rules/TileTable.h"

#include <algorithm>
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

// A fixed scatter of cells (or blocks of cells) over the groups, without rows or stripes a
// player would see.
int cellGroup(std::int32_t column, std::int32_t row) {
    // Unsigned arithmetic wraps, so negative cells hash too, and the remainder stays in 0..2.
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
    // begin sets frames_ to 0, so the first change comes on the sixth call.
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
    groupCells(room);
    running_ = true;
    frames_ = 0;
    steps_ = 0;
}

void CalmFlicker::step(scTarvikRoom& room) {
    ++steps_;
    // steps_ is already 1 on the first step, so the groups take turns as 1, 2, 0, 1.
    const int group = steps_ % kGroups;
    for (int j = 0; j < 256; ++j) {
        // Adding j staggers the picks, so a quarter of the indices choose on any one step. Index 5
        // picks at step 3, where group 0 takes the colour; groups 1 and 2 follow at steps 4 and 5,
        // before the next pick at step 7.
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

void CalmFlicker::groupCells(const scTarvikRoom& room) {
    columns_ = std::max(0, std::min(room.widthTiles, scTarvikRoom::kGridSize));
    rows_ = std::max(0, std::min(room.heightTiles, scTarvikRoom::kGridSize));
    const std::size_t cells = static_cast<std::size_t>(columns_) * rows_;
    cellGroups_.assign(cells, 0);
    const auto indexAt = [&](std::int32_t c, std::int32_t r) {
        const std::int32_t id = room.tile(r, c);
        return id > 0 && id < kTileIdCount ? tileColourIndex(id) : -1;
    };
    std::vector<bool> seen(cells, false);
    std::vector<std::int32_t> thing;
    for (std::int32_t r = 0; r < rows_; ++r) {
        for (std::int32_t c = 0; c < columns_; ++c) {
            const std::size_t at = static_cast<std::size_t>(r) * columns_ + c;
            if (seen[at])
                continue;
            // The thing this cell belongs to: every cell reached through touching sides
            // that shares its colour index (nothing drawn counts as a thing of its own).
            const std::int32_t index = indexAt(c, r);
            thing.assign(1, static_cast<std::int32_t>(at));
            seen[at] = true;
            // The list is both queue and result: it grows while being walked, hence the index
            // instead of an iterator, which push_back could invalidate. Marking a cell as seen
            // when it is pushed keeps it from entering twice.
            for (std::size_t k = 0; k < thing.size(); ++k) {
                const std::int32_t tc = thing[k] % columns_;
                const std::int32_t tr = thing[k] / columns_;
                const std::int32_t next[4][2] = {
                    {tc - 1, tr}, {tc + 1, tr}, {tc, tr - 1}, {tc, tr + 1}};
                for (const auto& n : next) {
                    // Checked on column and row before flattening, since a column past the edge
                    // would otherwise land in the neighbouring row.
                    if (n[0] < 0 || n[1] < 0 || n[0] >= columns_ || n[1] >= rows_)
                        continue;
                    const std::size_t na = static_cast<std::size_t>(n[1]) * columns_ + n[0];
                    if (!seen[na] && indexAt(n[0], n[1]) == index) {
                        seen[na] = true;
                        thing.push_back(static_cast<std::int32_t>(na));
                    }
                }
            }
            // A small thing takes the group of the cell the scan met first. In a larger one each
            // cell goes by its block: cell (7, 4) lies in block (2, 1).
            const bool whole = static_cast<int>(thing.size()) <= kThingCells;
            for (std::int32_t cell : thing) {
                const std::int32_t tc = cell % columns_;
                const std::int32_t tr = cell / columns_;
                cellGroups_[static_cast<std::size_t>(cell)] = static_cast<std::uint8_t>(
                    whole ? cellGroup(c, r) : cellGroup(tc / kBlockCells, tr / kBlockCells));
            }
        }
    }
}

int CalmFlicker::groupOf(std::int32_t column, std::int32_t row) const {
    // Cells outside the grouped map, and every cell before begin has run, fall back to the plain
    // scatter.
    if (column >= 0 && row >= 0 && column < columns_ && row < rows_)
        return cellGroups_[static_cast<std::size_t>(row) * columns_ + column];
    return cellGroup(column, row);
}

std::uint32_t CalmFlicker::tileColour(std::int32_t index, std::int32_t column,
                                      std::int32_t row) const {
    return shown_[index & 0xFF][groupOf(column, row)];
}

std::int32_t CalmFlicker::tileFrame(std::int32_t column, std::int32_t row) const {
    return groupFrame_[groupOf(column, row)];
}

std::int32_t CalmFlicker::noiseGlyph(std::size_t k) const {
    return noise_[k % 256];
}
