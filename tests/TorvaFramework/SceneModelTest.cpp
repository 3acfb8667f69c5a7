/*
 * Pins down how a Program moves between scenes in one call of update. Tests put LoggingScene
 * objects into currentScene and pendingScene, run update and compare the shared log with the exact
 * expected order of calls and destructions. The running scene is updated first; a waiting scene
 * then replaces it, which means end, destruction and begin of the new one. The log is held by
 * reference, so each test declares it before the program and it outlives the scenes.
 */
#include "SceneLog.h"
#include "StdoutCapture.h"

#include "TorvaFramework/InputHub.h"
#include "TorvaFramework/render/Renderer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {

using Log = std::vector<std::string>;

// The base class's scene step, with nothing else of a Program around it.
class BareProgram : public Torva::Program {};

// The scene keeps a reference to the log and a pointer to the program, so both have to stay alive
// as long as the scene is used.
std::unique_ptr<LoggingScene> scene(Torva::Program& program, const std::string& name, Log& log) {
    return std::make_unique<LoggingScene>(&program, name, log);
}

TEST(SceneModel, NewProgramHasNothingButItsFrameRate) {
    BareProgram program;
    EXPECT_EQ(program.currentScene, nullptr);
    EXPECT_EQ(program.pendingScene, nullptr);
    EXPECT_EQ(program.renderer, nullptr);
    EXPECT_EQ(program.input, nullptr);
    EXPECT_EQ(program.window, nullptr);
    EXPECT_EQ(program.frameRate, 30u);
}

// Program's begin and end and Scene's onClose print a reminder, while the other four scene calls
// and Program's render have to stay silent.
TEST(SceneModel, DefaultOperationsPrintTheirReminders) {
    BareProgram program;
    Torva::Scene plain(&program);
    const struct {
        std::function<void()> call;
        const char* printed;
    } cases[] = {
        {[&] { program.begin(); },
         "Program::begin() -- This method must be overridden by a child class.\n"},
        {[&] { program.end(); },
         "Program::end() -- This method must be overridden by a child class.\n"},
        {[&] { plain.onClose(); },
         "Scene::onClose() -- This method should be overridden by a child class.\n"},
        {[&] {
             plain.begin();
             plain.update();
             plain.draw();
             plain.end();
         },
         ""},
        {[&] { program.render(); }, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(traceOf(c.call), c.printed);
    EXPECT_EQ(plain.program, &program);
}

// One scene step from every combination of current and pending scene.
TEST(SceneModel, SceneStepFromEachStartingState) {
    // The printed text and the log are checked apart: "NEW SCENE!" appears in the two rows with a
    // pending scene, whether or not another scene was running.
    const struct {
        bool current;
        bool pending;
        Log expected;
        const char* printed;
        const char* currentAfter;
    } cases[] = {
        {false, false, {}, "", nullptr},
        {false, true, {"B.begin"}, "NEW SCENE!\n", "B"},
        {true, false, {"A.update"}, "", "A"},
        {true, true, {"A.update", "A.end", "A.destroyed", "B.begin"}, "NEW SCENE!\n", "B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "current " << c.current << ", pending " << c.pending);
        Log log;
        {
            BareProgram program;
            if (c.current)
                program.currentScene = scene(program, "A", log);
            if (c.pending)
                program.pendingScene = scene(program, "B", log);
            EXPECT_EQ(traceOf([&] { program.update(); }), c.printed);
            EXPECT_EQ(log, c.expected);
            EXPECT_EQ(program.pendingScene, nullptr);
            // A null name in the table stands for no current scene after the step.
            if (c.currentAfter) {
                ASSERT_NE(program.currentScene, nullptr);
                // The downcast holds because scene() made both scenes of this test, and it makes
                // nothing but LoggingScene objects.
                EXPECT_EQ(static_cast<LoggingScene&>(*program.currentScene).name, c.currentAfter);
            } else {
                EXPECT_EQ(program.currentScene, nullptr);
            }
            log.clear();
        }
    }
}

TEST(SceneModel, SceneIsBegunOnceAndThenOnlyUpdated) {
    Log log;
    BareProgram program;
    program.pendingScene = scene(program, "A", log);
    for (int frame = 0; frame < 3; ++frame)
        traceOf([&] { program.update(); });
    // The first step only begins A, and its first update comes one step later: three steps give
    // one begin and two updates.
    EXPECT_EQ(log, (Log{"A.begin", "A.update", "A.update"}));
}

TEST(SceneModel, LaterOfTwoRequestsWinsAndTheEarlierIsOnlyDestroyed) {
    Log log;
    BareProgram program;
    program.currentScene = scene(program, "A", log);
    program.pendingScene = scene(program, "B", log);
    // Assigning C destroys the waiting B at once, before update runs, so "B.destroyed" comes first
    // in the log and B is not begun.
    program.pendingScene = scene(program, "C", log);
    const std::string printed = traceOf([&] { program.update(); });

    EXPECT_EQ(printed, "NEW SCENE!\n");
    EXPECT_EQ(log, (Log{"B.destroyed", "A.update", "A.end", "A.destroyed", "C.begin"}));
    EXPECT_EQ(static_cast<LoggingScene&>(*program.currentScene).name, "C");
}

// The game asks for a room from inside drawing code; a request made while a switch is
// under way must not pull the running scene out from under itself.
TEST(SceneModel, RequestsMadeDuringTheSwitchAreDroppedSafely) {
    Log log;
    BareProgram program;
    program.currentScene = scene(program, "A", log);
    // This reference is good only until update runs, because the switch destroys A.
    auto& old = static_cast<LoggingScene&>(*program.currentScene);
    old.onEnd = [&] { program.pendingScene = scene(program, "X", log); };
    auto next = scene(program, "B", log);
    // The hook is set before the scene is moved into the program; the lambda holds only
    // references, so the move does not disturb it.
    next->onBegin = [&] { program.pendingScene = scene(program, "Y", log); };
    program.pendingScene = std::move(next);

    traceOf([&] { program.update(); });
    // X arrives while A ends, yet B still begins, so the step must have taken B out of
    // pendingScene beforehand. Y then replaces X inside B's begin, which destroys X, and Y goes
    // when the step leaves pendingScene empty.
    EXPECT_EQ(log,
              (Log{"A.update", "A.end", "A.destroyed", "B.begin", "X.destroyed", "Y.destroyed"}));
    ASSERT_NE(program.currentScene, nullptr);
    EXPECT_EQ(static_cast<LoggingScene&>(*program.currentScene).name, "B");
    EXPECT_EQ(program.pendingScene, nullptr);
}

TEST(SceneModel, DestroyingThroughTheBaseDestroysTheWholeScene) {
    Log log;
    BareProgram program;
    // The pointer has the base type, so the derived destructor, which writes the log entry, runs
    // only if Scene's destructor is virtual.
    std::unique_ptr<Torva::Scene> base = scene(program, "A", log);
    base.reset();
    EXPECT_EQ(log, Log{"A.destroyed"});
}

} // namespace
