#pragma once

#include "GlWindow.h"
#include "MessageRecorder.h"
#include "StdoutCapture.h"
#include "TestFiles.h"
#include "TorvaFramework/KeyboardInput.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class WindowsRoot;
class scTarvikRoom;

// A working directory of its own whose res/ holds the build's shaders, sheet and sounds
// (linked) and every room of tests/fixtures/game, so no test ever reads the real rooms.
// The previous working directory comes back when it goes.
class GameDir {
  public:
    GameDir();
    ~GameDir();

    // Installs a fixture room under another room name (e.g. as "rm_town").
    void installRoom(const std::string& fixture, const std::string& roomName);
    void writeRoom(const std::string& roomName, const std::string& text);
    std::string resFile(const std::string& name) const { return dir.path + "/res/" + name; }

    TempDir dir;

  private:
    std::string previous;
};

// Everything the game has after start-up that a room needs: a window with GL, the real
// shader, the full catalogue and an initialised keyboard as theKeyboard. Message boxes
// are recorded. One at a time; the first of a process builds the catalogue, which stays.
class GameWorld {
  public:
    // `missing` names files of res/ to leave out, to see how the game copes.
    explicit GameWorld(const std::vector<std::string>& missing = {});
    ~GameWorld();

    // Holds or lets go of a key (framework code), the way the root hands keys on; a
    // press (down and up before the frame) is seen for one frame.
    void hold(int code);
    void release(int code);
    void press(int code);
    void releaseAll();

    MessageRecorder messages;
    GameDir dir;
    GlWindow window;
    Torva::KeyboardInput keyboard;
    bool removedAll; // every file asked to be left out was there to remove
};

// Puts back what a process holds from one test to the next as the program starts with
// it: no progress (GameState), no song chosen, normal colours and no room change waiting.
// A GameWorld does it when it is made; a test that starts the program without one does it
// itself. The catalogue is the exception: it is built once a process (see below).
void freshGame();

// The catalogue registers its sounds once a process, at the first start-up, as in the
// game. A test of what that first start-up does (its trace, bad or changed sound files) needs a
// process of its own: where it is this process's only test and nothing has started yet
// it answers false and the test goes on here; otherwise it runs the test alone in a new
// process of this test binary, checks that it passed, and answers true (the caller then
// returns).
bool ranInAProcessOfItsOwn();

// Starts the real game in `root` as the desktop game does: the work ahead (the sounds,
// the sheet and the sound device) first, then the window, begin and the first frame.
void startGame(WindowsRoot& root);

// A room of the fixture set, loaded the way the scene switch loads it.
std::unique_ptr<scTarvikRoom> loadRoom(const std::string& name, const std::string& entryDoor = "");

// One frame of the room as the program runs it, then the end of the keyboard's frame.
void runFrame(scTarvikRoom& room);
void runFrames(scTarvikRoom& room, int count);

// What the catalogue's sound engine did with a sound since the last reset: every sound
// the game plays first gets its pitch set (0.9, 1.0 or 1.1 for typing) and is then
// started, so a marker pitch and the source state tell without any timing.
void resetSound(double id);
bool wasPlayed(double id);
float pitchOf(double id);
void resetSounds(const std::vector<double>& ids);
int playedCount(const std::vector<double>& ids);

int countOf(const std::string& text, const std::string& needle);

// True when the build has made the sprite sheet; picture tests skip without it.
bool haveSheet();
