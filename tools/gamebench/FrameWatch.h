#pragma once

#include <string>
#include <vector>

namespace Torva {
class Program;
}
class Sprite;

// Names what a frame did that may make it slow: the room changing, the text box
// opening, the next room being made, a phrase following another, the box closing, an item changing
// hands, the game starting or ending, and sprites drawn for the first time (whose geometry is then
// built and uploaded). Look before the frame, describe after it.
class FrameWatch {
  public:
    FrameWatch();
    void before(const Torva::Program& program);
    // What changed since before(), "; "-separated; empty when nothing did.
    std::string describe(const Torva::Program& program) const;

  private:
    struct SheetSprite {
        const char* name;
        Sprite* const* slot;
    };
    std::vector<SheetSprite> sprites;
    std::vector<int> dirtyFrames; // per sprite, frames not yet drawn
    const void* scene = nullptr;
    const void* pending = nullptr;
    std::string roomName;
    bool boxOpen = false;
    std::string boxText;
    bool key = false;
    bool boat = false;
    bool crown = false;
    bool started = false;
    bool ending = false;
};
