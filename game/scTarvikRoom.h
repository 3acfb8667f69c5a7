#pragma once

#include "CalmFlicker.h"
#include "Entity.h"
#include "TorvaFramework/Scene.h"
#include "rules/Geometry.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class obj_tarvik;

// One room of the world: a scene built from its room file. begin() loads it (see
// RoomLoader.h), draw() is the per-frame step (update and drawing at once).
class scTarvikRoom : public Torva::Scene {
  public:
    static constexpr int kGridSize = 1024;        // cells per side the tile grid can hold
    static constexpr int kCellSize = ::kCellSize; // world pixels per cell

    scTarvikRoom(Torva::Program* owner, const std::string& roomName,
                 const std::string& entryDoorName);
    ~scTarvikRoom() override;

    void begin() override;
    void draw() override;

    std::int32_t& tile(int row, int column) {
        return tiles[static_cast<std::size_t>(row) * kGridSize + column];
    }
    std::int32_t tile(int row, int column) const {
        return tiles[static_cast<std::size_t>(row) * kGridSize + column];
    }

    std::string name;
    bool boxOpen = false;
    std::string boxText;
    std::deque<std::string> phraseQueue;
    std::int32_t typeCounter = 0;
    std::int32_t voice = 0;
    bool phraseDone = false;
    std::int32_t animFrame = 0;
    std::int32_t animTick = 0;
    obj_tarvik* player = nullptr;
    std::int32_t cameraX = 0;
    std::int32_t cameraY = 0;
    std::string song;
    std::string entryDoor;
    std::uint32_t palette[4] = {};
    std::uint32_t tintTable[256] = {};
    std::int32_t frameVariant[256] = {};
    std::vector<std::int32_t> tiles; // kGridSize x kGridSize, [row][column]
    std::int32_t widthTiles = 0;
    std::int32_t heightTiles = 0;
    std::vector<std::unique_ptr<Entity>> entities;
    bool tablesFilled = false;
    CalmFlicker calmFlicker;

    // Gives every entry of tintTable a random palette colour and of frameVariant a
    // random frame, as the normal flicker does ten times a second.
    void refillTables();

  private:
    void reset();
    void showStartPrompt();
    void advanceAnimation();
    void updateEntities();
    void moveCamera();
    void drawTiles();
    void drawItemsAndEntities();
    void drawTitleScreen();
    void drawEndingScreen();
    void drawCalmHint();
};

// The variation index whose colour a tile id is drawn in: the pieces of one kind of thing
// (a house's walls, roof, window and door; trees and rocks) share one.
std::int32_t tileColourIndex(std::int32_t id);

// Requests the room `roomName`, entered at the door `entryDoorName` (empty: none), as
// the program's next scene. Nothing loads until the next program update; a later
// request in the same frame replaces this one.
void goToRoom(const std::string& roomName, const std::string& entryDoorName);

// Tile id of the cell holding world pixel (x, y); -1 outside the room.
std::int32_t tileAt(const scTarvikRoom& room, std::int32_t x, std::int32_t y);

class Sprite;
// Draws a sprite at a world position, with frame and colour from variation `index`.
void drawAt(const scTarvikRoom& room, Sprite* sprite, std::int32_t x, std::int32_t y,
            std::int32_t index);
