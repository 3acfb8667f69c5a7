/*
 * Answers questions about one room's tiles and things, and finds rooms by name. Positions come in
 * as world pixels and are turned into cells or compared as rectangles. Lookups are linear scans,
 * and the pointers they return point into the world's own vectors, so they last only while those
 * are unchanged.
 */
#include "WorldMap.h"

#include "rules/Geometry.h"
#include "rules/TalkerTypes.h"

bool MapThing::coversSquare(std::int32_t squareX, std::int32_t squareY) const {
    return rectsOverlap(x, y, widthCells * kCellSize, heightCells * kCellSize, squareX, squareY,
                        kCellSize, kCellSize);
}

std::int32_t MapRoom::tileAt(std::int32_t x, std::int32_t y) const {
    const std::int32_t column = x / kCellSize;
    const std::int32_t row = y / kCellSize;
    // Division truncates towards zero, so pixels -31..-1 would land in cell 0.
    if (x < 0 || y < 0 || column >= widthCells || row >= heightCells)
        return -1;
    // Tiles are stored row after row: in a room 10 cells wide, pixel (70, 40) is column 2 of row
    // 1, index 12.
    return tiles[static_cast<std::size_t>(row) * static_cast<std::size_t>(widthCells) +
                 static_cast<std::size_t>(column)];
}

const MapThing* MapRoom::player() const {
    for (const MapThing& thing : things) {
        if (thing.kind == MapThing::Kind::Player)
            return &thing;
    }
    return nullptr;
}

const MapThing* MapRoom::doorNamed(const std::string& doorName) const {
    const MapThing* found = nullptr;
    for (const MapThing& thing : things) {
        if (thing.kind == MapThing::Kind::Door && thing.name == doorName)
            found = &thing;
    }
    // The scan runs to the end so that a later door of the same name replaces an earlier one.
    return found;
}

bool MapRoom::talkerAt(std::int32_t x, std::int32_t y) const {
    for (const MapThing& thing : things) {
        if (thing.kind != MapThing::Kind::Talker)
            continue;
        if (thing.voice == kGhostVoice && !thing.visible)
            continue;
        if (rectsOverlap(x, y, 1, 1, thing.x, thing.y, kCellSize, kCellSize))
            return true;
    }
    return false;
}

bool MapRoom::lockedDoorAt(std::int32_t x, std::int32_t y, bool hasKey) const {
    // The key opens every locked door, so none needs looking at.
    if (hasKey)
        return false;
    for (const MapThing& thing : things) {
        if (thing.kind == MapThing::Kind::Door && thing.locked && thing.coversSquare(x, y))
            return true;
    }
    return false;
}

const MapRoom* WorldMap::room(const std::string& name) const {
    for (const MapRoom& r : rooms) {
        if (r.name == name)
            return &r;
    }
    return nullptr;
}
