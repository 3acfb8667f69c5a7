// The room loader on any bytes, under any room and door name. An input is a room name
// line, an entry door line and then the room file: the file is written where the game
// reads rooms (when the name is one the game would open) and loaded the way the scene
// switch loads it, the player's questions are asked of the room, and the first door is
// followed into the room and door it names. Every message the player would see goes
// through the message box's layout and font, as the real box takes it.
#include "TorvaFramework/MessageBox.h"
#include "TorvaFramework/MessageLayout.h"
#include "game/GameState.h"
#include "game/RoomLoader.h"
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
#include <vector>

namespace {

// What the real box does with a text and its caption, short of the window.
void layOut(const std::string& text, const std::string& caption) {
    const MessageLayout layout = layoutMessage(text, 1280, 1024);
    std::vector<char> vertices;
    for (const std::string& line : layout.lines)
        messageTextQuads(line, vertices);
    messageTextQuads(caption, vertices);
}

// The next line of the input, at most `limit` bytes; `at` moves past it.
std::string lineOf(const std::uint8_t* data, std::size_t size, std::size_t& at, std::size_t limit) {
    std::string line;
    while (at < size && data[at] != '\n' && line.size() < limit)
        line += static_cast<char>(data[at++]);
    while (at < size && data[at] != '\n')
        ++at;
    if (at < size)
        ++at;
    return line;
}

void loadAndAsk(const std::string& name, const std::string& door, bool followDoor) {
    scTarvikRoom room(nullptr, name, door);
    room.begin();
    const obj_door* first = nullptr;
    for (const auto& entity : room.entities) {
        findTalkerAt(room, entity->x, entity->y);
        lockedDoorAt(room, entity->x, entity->y);
        tileAt(room, entity->x, entity->y);
        if (!first)
            first = asDoor(*entity);
    }
    if (followDoor && first)
        loadAndAsk(first->destRoom, first->destDoor, false);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A working directory of its own with res/ in it, so rooms never land in the tree.
    char folder[] = "/tmp/tq-room-fuzz-XXXXXX";
    if (!mkdtemp(folder) || chdir(folder) != 0 || mkdir("res", 0700) != 0)
        std::abort();
    setMessagePresenter(layOut);
    gameStarted = true;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::size_t at = 0;
    // A little beyond the longest name the loader takes, so its limit is reached.
    const std::string name = lineOf(data, size, at, kMaxRoomNameLength + 8);
    const std::string door = lineOf(data, size, at, kMaxRoomNameLength + 8);
    // Only a name the loader would open becomes a file, and only inside res/.
    const bool written = isSafeRoomName(name.c_str());
    const std::string path = "res/" + name + ".oel";
    if (written) {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file)
            return 0; // a name the file system will not take (a byte it refuses)
        std::fwrite(data + at, 1, size - at, file);
        std::fclose(file);
    }
    loadAndAsk(name, door, true);
    if (written)
        unlink(path.c_str());
    return 0;
}
