#pragma once

#include "TorvaFramework/Program.h"
#include "TorvaFramework/Scene.h"

#include <functional>
#include <string>
#include <vector>

// A scene that writes each call it gets, and its destruction, into a shared log as
// "<name>.<call>", so a test can compare the whole sequence at once.
class LoggingScene : public Torva::Scene {
  public:
    LoggingScene(Torva::Program* owner, std::string sceneName, std::vector<std::string>& sink)
        : Scene(owner), name(std::move(sceneName)), log(sink) {}
    ~LoggingScene() override { log.push_back(name + ".destroyed"); }

    void begin() override {
        log.push_back(name + ".begin");
        if (onBegin)
            onBegin();
    }
    void update() override { log.push_back(name + ".update"); }
    void draw() override { log.push_back(name + ".draw"); }
    void end() override {
        log.push_back(name + ".end");
        if (onEnd)
            onEnd();
    }

    std::string name;
    std::vector<std::string>& log;
    std::function<void()> onBegin;
    std::function<void()> onEnd;
};
