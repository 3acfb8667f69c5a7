/*
 * Names what happened in a frame by comparing the game's state on both sides of it. before must be
 * called ahead of the frame to store the state, and describe after it, which lists the differences
 * or returns an empty text if it finds none.
 */
#include "FrameWatch.h"

#include "TorvaFramework/Program.h"
#include "TorvaFramework/render/Sprite.h"
#include "game/Assets.h"
#include "game/GameState.h"
#include "game/scTarvikRoom.h"
#include "rules/SheetLayout.h"

#include <algorithm>

namespace {

int framesNotDrawn(const Sprite* sprite) {
    if (!sprite)
        return 0;
    // The extra one makes the count fall when only the geometry flag is cleared. With 3 dirty
    // frames it goes from 4 to 3, then to 2 once a frame's own flag is cleared.
    if (sprite->geometryDirty)
        return static_cast<int>(sprite->frameDirty.size()) + 1;
    return static_cast<int>(std::count(sprite->frameDirty.begin(), sprite->frameDirty.end(), true));
}

void append(std::string& text, const std::string& part) {
    if (!text.empty())
        text += "; ";
    text += part;
}

} // namespace

FrameWatch::FrameWatch() {
    for (const ::SheetSprite& entry : sheetSprites())
        sprites.push_back({entry.name, spriteSlot(entry.name)});
    dirtyFrames.resize(sprites.size());
}

void FrameWatch::before(const Torva::Program& program) {
    // Read through the slot each time, so a sprite that was loaded or replaced meanwhile is the
    // one counted.
    for (std::size_t i = 0; i < sprites.size(); ++i)
        dirtyFrames[i] = framesNotDrawn(*sprites[i].slot);
    // The scenes are kept only to compare addresses later; the old one may be gone by then, which
    // is why its name and text are stored separately.
    scene = program.currentScene.get();
    pending = program.pendingScene.get();
    const auto* room = dynamic_cast<const scTarvikRoom*>(program.currentScene.get());
    roomName = room ? room->name : "";
    boxOpen = room && room->boxOpen;
    boxText = room ? room->boxText : "";
    key = hasKey;
    boat = hasBoat;
    crown = hasCrown;
    started = gameStarted;
    ending = gameEnding;
}

std::string FrameWatch::describe(const Torva::Program& program) const {
    std::string what;
    const auto* room = dynamic_cast<const scTarvikRoom*>(program.currentScene.get());
    if (program.currentScene.get() != scene)
        append(what, "room change " + roomName + " -> " + (room ? room->name : "none"));
    // A door or the ending asks for the next room: it is made now and begun next frame.
    if (program.pendingScene && program.pendingScene.get() != pending) {
        const auto* next = dynamic_cast<const scTarvikRoom*>(program.pendingScene.get());
        append(what, "next room made (" + (next ? next->name : std::string("?")) + ")");
    }
    if (room && room->boxOpen && !boxOpen)
        append(what, "text box opens");
    // The box must be open both before and after, or its opening would be listed as a next phrase
    // too.
    if (room && room->boxOpen && boxOpen && room->boxText != boxText)
        append(what, "next phrase");
    if (room && !room->boxOpen && boxOpen)
        append(what, "text box closes");
    if (hasKey != key || hasBoat != boat || hasCrown != crown)
        append(what, "item taken or given back");
    if (gameStarted && !started)
        append(what, "game starts");
    if (gameEnding && !ending)
        append(what, "ending begins");
    std::string firstDraws;
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        // Only a falling count is a draw. A sprite loaded during the frame starts from 0, so it is
        // not listed for that frame.
        if (framesNotDrawn(*sprites[i].slot) < dirtyFrames[i])
            firstDraws += std::string(firstDraws.empty() ? "" : " ") + sprites[i].name;
    }
    if (!firstDraws.empty())
        append(what, "first draw of " + firstDraws);
    return what;
}
