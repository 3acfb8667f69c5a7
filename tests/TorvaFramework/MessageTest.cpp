#include "TorvaFramework/GlVersion.h"
#include "TorvaFramework/MessageBox.h"

#include "MessageRecorder.h"
#include "TestFiles.h"
#include "XDisplay.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

namespace {

const std::string kChild = TQ_FRAMEWORK_CHILD;

TEST(GlVersion, LeadingNumberDecidesAcceptance) {
    const struct {
        const char* version;
        double number;
        bool accepted;
    } cases[] = {
        {"2.1.2 Mesa", 2.1, true},   {"2.0", 2.0, true},
        {"2.1 Mesa 9.0", 2.1, true}, {"4.5 (Compatibility Profile) Mesa 22.3.6", 4.5, true},
        {"1.4", 1.4, false},         {"1.4 (2.1 Mesa 7.0)", 1.4, false},
        {"1.99", 1.99, false},       {"", 0.0, false},
        {"abc", 0.0, false},         {"OpenGL ES 3.2", 0.0, false},
        {nullptr, 0.0, false},
    };
    for (const auto& c : cases) {
        const char* shown = c.version ? c.version : "(null)";
        const double number = parseGlVersion(c.version);
        EXPECT_DOUBLE_EQ(number, c.number) << shown;
        EXPECT_EQ(number >= kMinimumGlVersion, c.accepted) << shown;
    }
}

TEST(MessageBox, PresenterGetsTextAndCaptionAndStderrGetsTheText) {
    MessageRecorder recorder;
    testing::internal::CaptureStderr();
    showMessage("Failed to load sound:\nres/snd_gone.ogg", "Tarvik's Quest");
    showMessage("second", "Torva Framework");
    const std::string err = testing::internal::GetCapturedStderr();

    ASSERT_EQ(recorder.messages.size(), 2u);
    EXPECT_EQ(recorder.messages[0].text, "Failed to load sound:\nres/snd_gone.ogg");
    EXPECT_EQ(recorder.messages[0].caption, "Tarvik's Quest");
    EXPECT_EQ(recorder.messages[1].text, "second");
    EXPECT_EQ(recorder.messages[1].caption, "Torva Framework");
    EXPECT_NE(err.find("Failed to load sound:\nres/snd_gone.ogg"), std::string::npos) << err;
    EXPECT_NE(err.find("second"), std::string::npos) << err;
}

// Runs the child with its standard output returned and its standard error in *err.
int runChild(const std::string& environment, const std::string& mode, std::string* out,
             std::string* err) {
    TempDir dir;
    const std::string errFile = dir.file("stderr.txt");
    const int status =
        runCommand("(" + environment + " '" + kChild + "' " + mode + " 2>'" + errFile + "')", out);
    *err = readText(errFile);
    return status;
}

// No display named, or one that does not answer: the window library is never asked (it
// would abort), and the text goes to standard error alone.
TEST(MessageBox, WithoutADisplayOnlyStandardErrorGetsIt) {
    for (const char* environment : {"env -u DISPLAY", "env DISPLAY=:4093"}) {
        SCOPED_TRACE(environment);
        std::string out, err;
        const int status = runChild(environment, "message", &out, &err);
        EXPECT_EQ(status, 0) << out << err;
        EXPECT_EQ(out, "returned\n");
        EXPECT_NE(err.find("Failed to load room:\nres/rm_nowhere.oel"), std::string::npos) << err;
    }
}

// The real message window, shown by a child on an X server of the test's own: it
// appears titled with the caption, draws its text and button, and each of its keys and
// a click on OK dismiss it so that showMessage returns.
// Afterwards the game's window draws again (its GL context is current, not the box's),
// and a window that is gone is not touched.
TEST(MessageBox, RealWindowIsDismissedByItsKeys) {
    PrivateDisplay display;
    ASSERT_TRUE(display.ok()) << "could not start Xvfb";
    const struct {
        unsigned long key;
        const char* mode;
        const char* out;
    } cases[] = {
        {XK_Return, "message-after-root", "begin ran\nreturned\n"},
        {XK_space, "message-in-loop", "begin ran\nviewport 0 0 960 640\n"},
        {XK_Escape, "message", "returned\n"},
        {0, "message", "returned\n"}, // a click on OK
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        std::string out, err;
        std::future<int> child = std::async(
            std::launch::async, [&] { return runChild("timeout 60 env", c.mode, &out, &err); });
        unsigned long box = 0;
        long background = 0, button = 0;
        // The box may not take a key sent before it is ready for it: send again until
        // the box is gone (bounded).
        for (int attempt = 0; attempt < 20; ++attempt) {
            for (int wait = 0; wait < 1000; ++wait) {
                if (!box)
                    box = findWindowByTitle("Tarvik's Quest");
                if (box) {
                    background = countWindowPixels(box, 0xEDEDED);
                    button = countWindowPixels(box, 0xBFBFCC);
                    // The previous case's box may still be going away: look again.
                    if (background < 0)
                        box = 0;
                    if (background > 0 && button > 0 && (!c.key || focusWindow(box)))
                        break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            if (c.key) {
                sendKey(c.key, true);
                sendKey(c.key, false);
            } else {
                // OK sits centred at the bottom, 16 pixels above the edge and 28 high.
                int w = 0, h = 0;
                if (windowSize(box, &w, &h))
                    clickWindowAt(box, w / 2, h - 16 - 14);
            }
            if (child.wait_for(std::chrono::seconds(2)) == std::future_status::ready)
                break;
        }
        const int status = child.get();
        EXPECT_NE(box, 0u);
        EXPECT_GT(background, 0);
        EXPECT_GT(button, 0);
        EXPECT_EQ(status, 0) << err;
        EXPECT_EQ(out, c.out) << err;
        EXPECT_NE(err.find("Failed to load room:\nres/rm_nowhere.oel"), std::string::npos) << err;
    }
}

TEST(GlVersion, OldDriverIsRefusedWithTheMessageAndStatusZero) {
    std::string out, err;
    const int status = runChild("env MESA_GL_VERSION_OVERRIDE=1.4", "start", &out, &err);
    EXPECT_EQ(status, 0) << err;
    EXPECT_EQ(out, "text<This game requires a graphics card with OpenGL 2.0 or later. Sadly, "
                   "yours doesn't.\n\nBoohoo.>\n"
                   "caption<Torva Framework>\n")
        << err;
}

TEST(GlVersion, CurrentDriverIsAcceptedAndBeginRuns) {
    std::string out, err;
    const int status = runChild("env", "start", &out, &err);
    EXPECT_EQ(status, 0) << err;
    EXPECT_EQ(out, "begin ran\nstarted\n") << err;
}

} // namespace
