// The room loader on any bytes: the file is written where the game reads rooms and loaded
// the way the scene switch loads it, then the player's questions are asked of the room.
#include "TorvaFramework/MessageBox.h"
#include "game/GameState.h"
#include "game/TalkingEntity.h"
#include "game/obj_door.h"
#include "game/scTarvikRoom.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A working directory of its own with res/ in it, so rooms never land in the tree.
    char folder[] = "/tmp/tq-room-fuzz-XXXXXX";
    if (!mkdtemp(folder) || chdir(folder) != 0 || mkdir("res", 0700) != 0)
        std::abort();
    setMessagePresenter([](const std::string&, const std::string&) {});
    gameStarted = true;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen("res/rm_fuzz.oel", "wb");
    if (!file)
        std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    // The entry door named as doors in the seed rooms are named.
    scTarvikRoom room(nullptr, "rm_fuzz", "a");
    room.begin();
    for (const auto& entity : room.entities) {
        findTalkerAt(room, entity->x, entity->y);
        lockedDoorAt(room, entity->x, entity->y);
        tileAt(room, entity->x, entity->y);
    }
    return 0;
}
