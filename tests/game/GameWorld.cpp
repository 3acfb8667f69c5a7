/*
 * Builds the surroundings in which game tests run, and the probes that tell what the game did. A
 * temporary directory becomes the working directory first, because the game opens its files by
 * paths relative to it such as res/cavesong.ogg; only then are the shader and catalogue loaded and
 * the keyboard connected. Tests then feed key events, run frames and read the results back from
 * the sound sources or from captured text. Progress flags, the keyboard pointer and the catalogue
 * belong to the whole process, so they outlast a single test unless they are put back.
 */
#include "GameWorld.h"

#include "TorvaFramework/platform/desktop/WindowsRoot.h"
#include "audio/LevelMusic.h"
#include "audio/SoundEngine.h"
#include "game/Assets.h"
#include "game/CalmMode.h"
#include "game/GameState.h"
#include "game/scTarvikRoom.h"
#include "game/tarvikprogram.h"

#include <AL/al.h>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// Far from the 0.9 / 1.0 / 1.1 the game uses, so a changed pitch is the game's doing.
constexpr float kMarkerPitch = 0.5f;
} // namespace

GameDir::GameDir() {
    previous = fs::current_path().string();
    const fs::path res = fs::path(dir.path) / "res";
    fs::create_directories(res);
    const fs::path built = fs::path(TQ_BINARY_DIR) / "res";
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(built, ignored)) {
        const fs::path& p = entry.path();
        // A room linked from the build would block the fixture of the same name: copy_file refuses
        // an existing target, and its error is ignored below.
        if (entry.is_regular_file() && p.extension() != ".oel")
            fs::create_symlink(p, res / p.filename(), ignored);
    }
    for (const fs::directory_entry& entry :
         fs::directory_iterator(fs::path(TQ_FIXTURES) / "game", ignored)) {
        if (entry.path().extension() == ".oel")
            fs::copy_file(entry.path(), res / entry.path().filename(), ignored);
    }
    fs::current_path(dir.path);
}

// The body runs before the member dir is destroyed, so the process has already left the directory
// by then. The error code keeps a failed return from throwing out of a destructor.
GameDir::~GameDir() {
    std::error_code ignored;
    fs::current_path(previous, ignored);
}

// Reads from the fixtures folder rather than from res/, so a room already overwritten there does
// not matter.
void GameDir::installRoom(const std::string& fixture, const std::string& roomName) {
    writeRoom(roomName, readText(std::string(TQ_FIXTURES) + "/game/" + fixture + ".oel"));
}

void GameDir::writeRoom(const std::string& roomName, const std::string& text) {
    writeFile(resFile(roomName + ".oel"), text);
}

namespace {
bool removeAll(const GameDir& dir, const std::vector<std::string>& names) {
    bool all = true;
    // The removal stands before the &&, so every name is tried even after one was not found. For a
    // linked file only the link goes; the build keeps its own.
    for (const std::string& name : names)
        all = std::filesystem::remove(dir.resFile(name)) && all;
    return all;
}
} // namespace

// The files are taken away in the initialiser of removedAll, which is declared after dir and so
// finds the directory ready, and before loadAssets looks for them.
GameWorld::GameWorld(const std::vector<std::string>& missing)
    : removedAll(removeAll(dir, missing)) {
    freshGame();
    // A fixed seed gives each test the same random draws, whatever ran before it.
    std::srand(1);
    ensureMegashader();
    loadAssets();
    keyboard.init();
    theKeyboard = &keyboard;
}

// The global points at a member of this object and must not outlive it; runFrame checks for null.
GameWorld::~GameWorld() {
    theKeyboard = nullptr;
}

void GameWorld::hold(int code) {
    keyboard.handleKeyEvent(code, true);
}

void GameWorld::release(int code) {
    keyboard.handleKeyEvent(code, false);
}

void GameWorld::press(int code) {
    keyboard.handleKeyEvent(code, true);
    keyboard.handleKeyEvent(code, false);
}

// Only keys that are down get a release event, so the game sees no release without a press.
void GameWorld::releaseAll() {
    for (int k = 0; k < Torva::KeyboardInput::kKeyCount; ++k) {
        if (keyboard.keyDown[k])
            keyboard.handleKeyEvent(k, false);
    }
}

void freshGame() {
    hasKey = hasBoat = hasCrown = gameStarted = gameEnding = false;
    playsoundforlevel(""); // stops a song left playing; no name, as at start-up
    setCalmMode(false);
    getProgram()->pendingScene.reset();
}

bool ranInAProcessOfItsOwn() {
    const testing::UnitTest& tests = *testing::UnitTest::GetInstance();
    // Ends the recursion: in the new process the filter leaves one test and no sound is registered
    // yet, so the same call answers false there and the test body runs.
    if (soundcount() == 0 && tests.test_to_run_count() == 1)
        return false;
    const testing::TestInfo& test = *tests.current_test_info();
    const std::string name = std::string(test.test_suite_name()) + "." + test.name();
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    // Not told of this run's report file or shard: it would write over the report, and
    // could find its one test outside the shard and run nothing.
    std::string output;
    const int status =
        runCommand("env -u GTEST_OUTPUT -u GTEST_SHARD_INDEX -u GTEST_TOTAL_SHARDS '" + self +
                       "' '--gtest_filter=" + name + "'",
                   &output);
    // The exit status alone is not enough, since a run whose filter matches no test also ends with
    // 0.
    const bool passed = status == 0 && output.find("[  PASSED  ] 1 test.") != std::string::npos;
    EXPECT_TRUE(passed) << name << " alone in a process of its own, exit status " << status << ":\n"
                        << output;
    // True even when the other run failed: the expectation above has already marked this test as
    // failed.
    return true;
}

void startGame(WindowsRoot& root) {
    prefetchAssets();
    root.start(getProgram());
}

std::unique_ptr<scTarvikRoom> loadRoom(const std::string& name, const std::string& entryDoor) {
    auto room = std::make_unique<scTarvikRoom>(getProgram(), name, entryDoor);
    room->begin();
    return room;
}

// The keyboard's frame ends after the draw, so a press made beforehand is still there for the room
// to read.
void runFrame(scTarvikRoom& room) {
    room.draw();
    if (theKeyboard)
        theKeyboard->endFrame();
}

void runFrames(scTarvikRoom& room, int count) {
    for (int i = 0; i < count; ++i)
        runFrame(room);
}

// Rewinding returns the source to AL_INITIAL, the state that wasPlayed takes to mean not started.
void resetSound(double id) {
    const ALuint source = soundsource(id);
    if (!source)
        return;
    alSourceRewind(source);
    alSourcef(source, AL_PITCH, kMarkerPitch);
}

// Playing, paused and stopped all differ from AL_INITIAL, so a short sound that has already ended
// still counts.
bool wasPlayed(double id) {
    const ALuint source = soundsource(id);
    if (!source)
        return false;
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state != AL_INITIAL;
}

float pitchOf(double id) {
    ALfloat pitch = 0;
    alGetSourcef(soundsource(id), AL_PITCH, &pitch);
    return pitch;
}

void resetSounds(const std::vector<double>& ids) {
    for (double id : ids)
        resetSound(id);
}

// Counts ids, not plays: a sound started twice since its reset adds one.
int playedCount(const std::vector<double>& ids) {
    int n = 0;
    for (double id : ids)
        n += wasPlayed(id) ? 1 : 0;
    return n;
}

// Matches do not overlap: "aa" is found twice in "aaaa", at 0 and 2. The needle must not be empty,
// or the search would never move on.
int countOf(const std::string& text, const std::string& needle) {
    int n = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos;
         at = text.find(needle, at + needle.size()))
        ++n;
    return n;
}

// Looks in the build folder itself, so the answer does not depend on the working directory or on a
// GameDir.
bool haveSheet() {
    return fs::exists(fs::path(TQ_BINARY_DIR) / "res" / "ostrel.png");
}
