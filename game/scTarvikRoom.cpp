#include "scTarvikRoom.h"

#include "Assets.h"
#include "CalmMode.h"
#include "GameState.h"
#include "ItemTable.h"
#include "RoomLoader.h"
#include "TalkingEntity.h"
#include "TextBox.h"
#include "TorvaFramework/KeyCodes.h"
#include "TorvaFramework/KeyboardInput.h"
#include "TorvaFramework/Program.h"
#include "TorvaFramework/render/Renderer.h"
#include "TorvaFramework/render/Sprite.h"
#include "audio/LevelMusic.h"
#include "obj_tarvik.h"
#include "rules/Palette.h"
#include "tarvikprogram.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The play area is 9 cells of 32 pixels, so 288 a side, and its inset of 16 leaves an equal margin
// above and below in the 320-pixel-high image.
constexpr std::int32_t kViewCells = 9;
constexpr std::int32_t kViewSize = 288;
constexpr std::int32_t kViewLeft = 16;
constexpr std::int32_t kViewTop = 16;

// Variation indices shared by everything of one kind, so a whole kind flickers together.
constexpr std::int32_t kBackdropIndex = 0;
constexpr std::int32_t kSidePanelIndex = 2;
constexpr std::int32_t kBrickIndex = 10;
constexpr std::int32_t kMachineIndex = 39;

constexpr std::int32_t kStartPromptVoice = 0;

const char* const kTitleLines[] = {
    " TARVIK'S QUEST ", "~~~~~~~~~~~~~~~~", "  AN ADVENTURE  ", "                ",
    "YOU WILL FIND   ", "THINGS AND OTHER", "ITEMS. HAVE FUN.", "                ",
    "CONTROLS:",        "  ARROWS - MOVE ", "    Z    - TALK ", "WALK INTO THINGS",
    "TO BEGIN TALKING", "                ", "   A GAME BY    ", " OLEN BRANVOLD  ",
};

// Beneath the typed start prompt, so a player learns of calm colours before the first
// flicker without the title's own text changing.
const char* const kCalmHintLines[] = {"C - CALM", "  COLOURS"};
// The same where there is no C key: the page's button, by its label.
const char* const kCalmButtonHintLines[] = {"TAP CALM", "  COLOURS"};
// The two hint lines, at y 288 and 304, end exactly at the image's bottom edge, 320.
constexpr std::int32_t kCalmHintTop = 288;

const char* const kEndingLines[] = {
    "AFTER CORONATION", " TARVIK WENT ON ", "TO BECOME A PET ",
    " OF A 2nd GRADE ", "TEACHER. HE DIED",
};

// One sprite object serves many places in a frame, so position, frame and colour are all set again
// before each draw. A null sprite draws nothing.
void drawSprite(Sprite* sprite, float x, float y, std::int32_t frame, std::uint32_t colour) {
    if (!sprite)
        return;
    sprite->x = x;
    sprite->y = y;
    sprite->setFrame(frame);
    sprite->setColor(colour);
    sprite->draw();
}

} // namespace

namespace {

constexpr std::size_t kGridCells =
    static_cast<std::size_t>(scTarvikRoom::kGridSize) * scTarvikRoom::kGridSize;

// The grid of the room that went last. A grid is 4 MiB; the next room is made while the
// old one still runs, so handing the old grid on means a room change neither maps nor
// faults in fresh pages. Held through a pointer that is never freed, so a room destroyed
// while the program shuts down never hands its grid to a vector already gone.
std::vector<std::int32_t>& spareGrid() {
    static auto* spare = new std::vector<std::int32_t>();
    return *spare;
}

// One memset for the grid's 4 MiB: an element-wise loop is many times slower in a build
// with coverage or without optimisation, where a room change and a fuzz run clear it.
void clearGrid(std::vector<std::int32_t>& grid) {
    std::memset(grid.data(), 0, grid.size() * sizeof grid[0]);
}

// Swapping leaves the spare empty, so two living rooms never share a grid. The first two rooms
// allocate, since the first still runs when the second is made; the third then reuses the first
// one's grid, which must be cleared of its old tiles.
std::vector<std::int32_t> takeGrid() {
    std::vector<std::int32_t> grid;
    grid.swap(spareGrid());
    if (grid.size() != kGridCells)
        return std::vector<std::int32_t>(kGridCells, 0);
    clearGrid(grid);
    return grid;
}

} // namespace

// drawTiles() indexes the 256-entry tintTable with this result unmasked, so it has to stay within
// 0..255.
std::int32_t tileColourIndex(std::int32_t id) {
    if (id == 1)
        return kBrickIndex;
    if (id == 39 || id == 40)
        return kMachineIndex;
    if (id >= 2 && id <= 9)
        return kBoatIndex;
    if (id == 13 || id == 15)
        return kCrownIndex;
    if (id >= 16 && id <= 25)
        return kKeyIndex;
    return id; // 26..38 and 41..43 each flicker on their own
}

scTarvikRoom::scTarvikRoom(Torva::Program* owner, const std::string& roomName,
                           const std::string& entryDoorName)
    : Torva::Scene(owner), name(roomName), entryDoor(entryDoorName), tiles(takeGrid()) {}

scTarvikRoom::~scTarvikRoom() {
    // At most one spare is kept; when the slot is taken, the grid is freed with the room.
    if (tiles.size() == kGridCells && spareGrid().empty())
        spareGrid().swap(tiles);
}

void scTarvikRoom::reset() {
    // refillTables() picks its colours from this copy, whose entries are 0, a colour without
    // alpha, until now.
    std::copy(std::begin(kPalette), std::end(kPalette), palette);
    boxOpen = false;
    boxText.clear();
    player = nullptr;
    clearGrid(tiles);
}

void scTarvikRoom::showStartPrompt() {
    // The prompt is a local that never joins entities, so it is neither updated nor drawn as one.
    TalkingEntity prompt(this);
    prompt.voice = kStartPromptVoice;
    prompt.addPhrase("PRESS Z TO START");
    prompt.talk();
}

void scTarvikRoom::begin() {
    // Has to come before loading, or it would wipe the loaded tiles and forget the player.
    reset();
    if (!gameStarted)
        showStartPrompt();
    // The room loads behind the title too, but its song waits until the game has started.
    if (loadRoomFile(*this) && gameStarted)
        playsoundforlevel(song);
    animFrame = 0;
    // Starting at 3 makes the first normal frame count to 4 and fill the tables at once. That
    // leaves 1, so the next refill comes two frames later and the following ones every third
    // frame.
    animTick = 3;
}

void scTarvikRoom::draw() {
    // Handled before the animation advances, so a toggle already shows in this frame.
    if (theKeyboard && theKeyboard->wasPressed(Torva::KeyC))
        toggleCalmMode();
    advanceAnimation();
    drawSprite(spr_backdrop, 0, 0, animFrame, tintTable[kBackdropIndex]);
    drawSprite(spr_sidepanel, 320, 0, animFrame, tintTable[kSidePanelIndex]);

    // Must run before the view narrows: x 320 lies outside the 288-pixel play area.
    runTextBox(*this);
    drawText(*this, boxText, 320, 128, false);
    if (!gameStarted)
        drawCalmHint();

    // From here on, coordinates count from the play area's corner, so x 0 lands on image x 16.
    theRenderer->setView(kViewLeft, kViewTop, kViewSize, kViewSize, kViewSize, kViewSize);
    if (!gameStarted) {
        drawTitleScreen();
    } else if (gameEnding) {
        drawEndingScreen();
    } else {
        // Entities move before the camera follows, otherwise the view would trail the player by a
        // frame. Behind the title and the ending nobody is updated, so the room stands still.
        updateEntities();
        moveCamera();
        drawTiles();
        drawItemsAndEntities();
    }
}

void scTarvikRoom::advanceAnimation() {
    // Calm colours leave animFrame and animTick frozen, and the normal flicker resumes from them
    // later.
    if (calmMode()) {
        calmFlicker.advance(*this);
        return;
    }
    calmFlicker.stop();
    ++animTick;
    if (animTick <= 2)
        return;
    ++animFrame;
    animTick -= 3;
    if (animFrame > 2)
        animFrame -= 3;
    refillTables();
}

void scTarvikRoom::refillTables() {
    for (int j = 0; j < 256; ++j) {
        // Two separate draws keep an entry's colour independent of its frame.
        const int r = std::rand();
        const int r2 = std::rand();
        tintTable[j] = palette[r % 4];
        frameVariant[j] = r2 % 3;
    }
    tablesFilled = true;
}

void scTarvikRoom::updateEntities() {
    // After an erase the next entity slides into slot i, so i advances only when nothing was
    // removed.
    for (std::size_t i = 0; i < entities.size();) {
        entities[i]->update();
        if (entities[i]->destroyed) {
            std::printf("destroyed!\n");
            // The erase below frees the entity, and moveCamera() would then read through a
            // dangling player.
            if (entities[i].get() == player)
                player = nullptr;
            entities.erase(entities.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
}

void scTarvikRoom::moveCamera() {
    if (player) {
        // 128 is (288 - 32) / 2, which centres a 32-pixel player: at x 400 the camera goes to 272.
        // Without a player the camera stays where it was.
        cameraX = player->x - 128;
        cameraY = player->y - 128;
    }
    if (cameraX < 0)
        cameraX = 0;
    if (cameraY < 0)
        cameraY = 0;
    // The view may not pass the far edge: a room 20 cells wide stops the camera at (20 - 9) * 32 =
    // 352.
    if (cameraX > (widthTiles - kViewCells) * kCellSize)
        cameraX = (widthTiles - kViewCells) * kCellSize;
    if (cameraY > (heightTiles - kViewCells) * kCellSize)
        cameraY = (heightTiles - kViewCells) * kCellSize;
}

void scTarvikRoom::drawTiles() {
    const std::int32_t c0 = cameraX / kCellSize;
    const std::int32_t r0 = cameraY / kCellSize;
    // One extra cell on either side covers partly scrolled cells. At cameraX 40, c0 is 1: column 1
    // starts at -8, and column 10, at 280, still shows 8 pixels.
    for (std::int32_t c = c0 - 1; c <= c0 + kViewCells; ++c) {
        for (std::int32_t r = r0 - 1; r <= r0 + kViewCells; ++r) {
            if (c < 0 || r < 0 || c >= widthTiles || r >= heightTiles)
                continue;
            const std::int32_t id = tile(r, c);
            // Id 0 is an empty cell, and the upper bound keeps spr_tile from being read past its
            // ids.
            if (id <= 0 || id >= kTileIdCount)
                continue;
            const std::int32_t index = tileColourIndex(id);
            const bool calm = calmMode();
            // Normally all tiles share animFrame and one colour per index; calm colours choose
            // both by cell as well.
            drawSprite(spr_tile[id], static_cast<float>(kCellSize * c - cameraX),
                       static_cast<float>(kCellSize * r - cameraY),
                       calm ? calmFlicker.tileFrame(c, r) : animFrame,
                       calm ? calmFlicker.tileColour(index, c, r) : tintTable[index]);
        }
    }
}

void scTarvikRoom::drawItemsAndEntities() {
    for (const std::unique_ptr<Entity>& entity : entities) {
        // An item's picture goes down before the entity's own draw(), and later entities cover
        // earlier ones.
        if (const ItemKind* item = itemKindOf(*entity))
            drawAt(*this, *item->picture, entity->x, entity->y, item->colourIndex);
        entity->draw();
    }
}

void scTarvikRoom::drawTitleScreen() {
    std::int32_t y = 16;
    for (const char* line : kTitleLines) {
        drawText(*this, line, 16, y, true);
        y += 16;
    }
}

void scTarvikRoom::drawCalmHint() {
    std::int32_t y = kCalmHintTop;
    for (const char* line : calmHintNamesButton() ? kCalmButtonHintLines : kCalmHintLines) {
        drawText(*this, line, 320, y, true);
        y += 16;
    }
}

void scTarvikRoom::drawEndingScreen() {
    std::int32_t y = 16;
    for (const char* line : kEndingLines) {
        drawText(*this, line, 16, y, true);
        y += 16;
    }
    // The five lines end at y 96; the picture, 176 high from 112, reaches the view's bottom at
    // 288.
    drawSprite(spr_ending, 0, 112, frameVariant[kBackdropIndex], tintTable[kBackdropIndex]);
}

void goToRoom(const std::string& roomName, const std::string& entryDoorName) {
    // The room object takes its grid right here, while its file is read only in begin().
    Torva::Program* program = getProgram();
    // A room requested earlier in this frame was never begun; it goes with the reset.
    program->pendingScene = std::make_unique<scTarvikRoom>(program, roomName, entryDoorName);
}

std::int32_t tileAt(const scTarvikRoom& room, std::int32_t x, std::int32_t y) {
    const std::int32_t column = x / scTarvikRoom::kCellSize;
    const std::int32_t row = y / scTarvikRoom::kCellSize;
    // Division truncates towards zero, so pixels -31..-1 would land in cell 0.
    if (x < 0 || y < 0 || column >= room.widthTiles || row >= room.heightTiles)
        return -1;
    // Pixel (70, 40) is column 2, row 1; tile() takes the row first and checks no bounds itself.
    return room.tile(row, column);
}

void drawAt(const scTarvikRoom& room, Sprite* sprite, std::int32_t x, std::int32_t y,
            std::int32_t index) {
    // The mask keeps any index inside the 256-entry tables: 300 reads entry 44.
    drawSprite(sprite, static_cast<float>(x - room.cameraX), static_cast<float>(y - room.cameraY),
               room.frameVariant[index & 0xFF], room.tintTable[index & 0xFF]);
}
