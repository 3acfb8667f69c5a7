#pragma once

#include "SceneLog.h"

#include "TorvaFramework/platform/desktop/WindowsRoot.h"

#include <functional>
#include <string>
#include <vector>

// A Program for the real root that logs each call the loop makes, with what the call
// could see: "input" for the keyboard's per-frame update, "update <keys>",
// "render <view> <keys>", where <keys> is Z's down/pressed/released flags and <view>
// is the renderer's view and the GL viewport. render leaves a different view behind
// and draws the current scene.
class LoopProgram : public Torva::Program {
  public:
    struct Options {
        bool renderer = true;
        bool input = true;
        bool initKeyboard = true;
    };

    LoopProgram();
    explicit LoopProgram(Options o);
    // Scenes log into `log` when destroyed, so they must go while it still exists.
    ~LoopProgram() override;

    void begin() override;
    void update() override;
    void render() override;
    void end() override;

    // Lines of the log from `from` on.
    std::vector<std::string> since(std::size_t from) const;
    std::string keys() const;

    Options options;
    std::vector<std::string> log;
    std::function<void()> onBegin;
    std::function<void()> onRender;
    int frames = 0; // renders so far
};

// Waiting for the X server: frames run with a short pause each, so that a busy machine
// still delivers the event within the bound; the bound only stops a test that would
// otherwise hang.
constexpr int kWaitFrames = 3000;
void waitAMoment();

// Runs frames until the root says stop or `limit` frames ran; returns how many ran.
int runUntilStopped(WindowsRoot& root, int limit);
