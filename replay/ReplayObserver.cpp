/*
 * Prints a trace of a running game by comparing each look with the values kept from the one
 * before, so only changes produce lines.
 */
#include "ReplayObserver.h"

#include "TorvaFramework/Program.h"
#include "game/GameState.h"
#include "game/scTarvikRoom.h"
#include "rules/Items.h"

#include <cstdio>

void ReplayObserver::look(const Torva::Program& program, int frame) {
    const auto* room = dynamic_cast<const scTarvikRoom*>(program.currentScene.get());
    // The name is compared too, since a new room can be allocated at the old one's address.
    if (room && (room != lastRoom || room->name != lastRoomName)) {
        std::printf("replay: frame %d room %s items", frame, room->name.c_str());
        for (const auto& entity : room->entities) {
            if (itemForTypeName(entity->typeName))
                std::printf(" %s", entity->typeName.c_str());
        }
        std::printf("\n");
        lastRoom = room;
        lastRoomName = room->name;
    }
    const bool said = room && room->phraseDone;
    if (said && !lastSaid)
        std::printf("replay: frame %d says \"%s\"\n", frame, room->boxText.c_str());
    // Stored when false as well, so the next finished phrase prints again.
    lastSaid = said;
    // One bit per flag: key and started give 1 | 8 = 9.
    const int flags = hasKey | hasBoat << 1 | hasCrown << 2 | gameStarted << 3 | gameEnding << 4;
    if (flags != lastFlags)
        std::printf("replay: frame %d flags key=%d boat=%d crown=%d started=%d ending=%d\n", frame,
                    hasKey, hasBoat, hasCrown, gameStarted, gameEnding);
    lastFlags = flags;
}
