// The room tool's reader on any bytes, and on whatever it accepts everything that comes
// after it: the text and door checks, the editor's edits of the source (each either
// refused or read back), the world checks and the route search on the room alone, and
// then the game's own loader on the room file the tool writes for it. A source the tool
// accepts is one the game loads.
#include "TorvaFramework/MessageBox.h"
#include "authoring/DoorLinks.h"
#include "authoring/OelWriter.h"
#include "authoring/RoomMap.h"
#include "authoring/RoomSource.h"
#include "authoring/RoomSourceEdit.h"
#include "authoring/WinningRoute.h"
#include "authoring/WorldFaults.h"
#include "game/GameState.h"
#include "game/RoomLoader.h"
#include "game/scTarvikRoom.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// What the game told the player about the room, when it refused it.
std::string refusedByTheGame;

void edits(const std::string& text, const RoomSource& room) {
    std::string error;
    const struct {
        int c0, r0, c1, r1, tile;
    } paints[] = {{0, 0, 0, 0, 31}, {-3, -3, 2, 2, 1}, {1, 1, 1000, 1000, 27}};
    for (const auto& p : paints) {
        std::string changed = text;
        RoomSourceEdit::paint(changed, room, p.c0, p.r0, p.c1, p.r1, p.tile, error);
    }
    for (int index : {-1, 0, static_cast<int>(room.entities.size()) - 1}) {
        std::string changed = text;
        RoomEntity key;
        key.kind = EntityKind::Key;
        key.col = 1;
        key.row = 1;
        RoomSourceEdit::setEntity(changed, room, index, key, error);
        changed = text;
        RoomSourceEdit::removeEntity(changed, room, index, error);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A working directory of its own with res/ in it, so rooms never land in the tree.
    char folder[] = "/tmp/tq-source-fuzz-XXXXXX";
    if (!mkdtemp(folder) || chdir(folder) != 0 || mkdir("res", 0700) != 0)
        std::abort();
    setMessagePresenter(
        [](const std::string& text, const std::string&) { refusedByTheGame = text; });
    gameStarted = true;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    RoomSource room;
    std::string error;
    if (!parseRoomSource(text, "fuzz.room", "", room, error))
        return 0;
    checkRoomText(room);
    checkDoorLinks({room});
    edits(text, room);
    const WorldMap world = mapOf(std::vector<RoomSource>{room});
    checkWorld(world, room.name);
    RouteOptions options;
    options.startRoom = room.name;
    findWinningRoute(world, options);

    const std::string path = "res/" + room.name + ".oel";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    const std::string oel = writeOel(room);
    std::fwrite(oel.data(), 1, oel.size(), file);
    std::fclose(file);
    refusedByTheGame.clear();
    {
        scTarvikRoom loaded(nullptr, room.name, "");
        loaded.begin();
    }
    unlink(path.c_str());
    if (!refusedByTheGame.empty()) {
        // The tool accepted a room the game will not load.
        std::fprintf(stderr, "the game refused the room: %s\n", refusedByTheGame.c_str());
        std::abort();
    }
    return 0;
}
