#include "DesktopGame.h"

#include "DataFolder.h"
#include "SfmlPadSource.h"
#include "TorvaFramework/InputHub.h"
#include "TorvaFramework/KeyCodes.h"
#include "TorvaFramework/MessageBox.h"
#include "TorvaFramework/PadInput.h"
#include "TorvaFramework/Program.h"
#include "TorvaFramework/ScreenFit.h"
#include "TorvaFramework/platform/desktop/DesktopWindow.h"
#include "TorvaFramework/platform/desktop/DisplayConnection.h"
#include "TorvaFramework/render/Renderer.h"
#include "audio/SoundEngine.h"
#include "game/Assets.h"
#include "game/CalmMode.h"
#include "game/GameTitle.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Writes `text` to standard output; false, with a line on standard error, when it could
// not be written whole (a full disk, a closed pipe), so the exit status tells.
bool printed(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return true;
    std::fprintf(stderr, "tarviks-quest: cannot write to standard output: %s\n",
                 std::strerror(errno));
    return false;
}

} // namespace

int DesktopGame::run(const std::vector<std::string>& arguments) {
    const LaunchOptions options = parseLaunchOptions(arguments);
    switch (options.action) {
    case LaunchOptions::Action::Help:
        return printed(usageText()) ? 0 : 1;
    case LaunchOptions::Action::Version:
        return printed(versionText()) ? 0 : 1;
    case LaunchOptions::Action::Refuse:
        std::fprintf(stderr, "tarviks-quest: unknown option \"%s\"\n%s",
                     escapedOption(options.refused).c_str(), usageText().c_str());
        return 2;
    case LaunchOptions::Action::Play:
        break;
    }

    const std::vector<std::string> places = dataFolderCandidates(executableDir(), TQ_DATA_FOLDER);
    const std::string data = findDataFolder(places);
    if (data.empty()) {
        showMessage(missingDataMessage(places), kGameTitle);
        return 1;
    }
    if (!enterDataFolder(data)) {
        showMessage(missingDataMessage({data}), kGameTitle);
        return 1;
    }

    // The window library aborts without a display; the player gets a sentence instead.
    // The connection stays open while the game runs (see DisplayConnection).
    const DisplayConnection display;
    if (!display.ok()) {
        std::fputs("tarviks-quest: no display to open a window on (DISPLAY is unset, or no X "
                   "server accepts a connection there); start it from a desktop session, or "
                   "under xvfb-run.\n",
                   stderr);
        return 1;
    }

    settingsFile = settingsPath();
    remembered = readSettings(settingsFile);
    shown = startSettings(remembered, options);
    std::printf("start: %s, sound %s, %s colours, %s scale\n",
                shown.fullscreen ? "fullscreen" : "window", shown.mute ? "off" : "on",
                shown.calm ? "calm" : "normal", shown.fill ? "fill" : "sharp");
    std::fflush(stdout);
    setCalmMode(shown.calm);
    setScreenScale(shown.fill ? ScreenScale::Fill : ScreenScale::Sharp);
    setmuted(shown.mute);

    // The sounds, the sheet and the sound device are read and opened while the window is
    // made.
    prefetchAssets();
    play(getProgram());
    // After the program's end, so that OpenAL has no device left open at exit.
    closeaudio();
    return 0;
}

void DesktopGame::play(Torva::Program* p) {
    program = p;
    root.keyPressListener = [this](int code, bool alt) { onKeyPress(code, alt); };
    root.start(program);

    if (program->input && program->input->gamepad) {
        if (!padSource)
            padSource = std::make_unique<SfmlPadSource>();
        auto pad = std::make_unique<PadInput>(std::move(padSource), program->input->keyboard.get());
        pad->initialized = program->input->gamepad->isInitialized();
        program->input->gamepad = std::move(pad);
    }
    if (shown.fullscreen) {
        shown.fullscreen = false;
        setFullscreen(true);
    }
    while (root.frame())
        rememberChanges();
}

void DesktopGame::setFullscreen(bool on) {
    auto* window = dynamic_cast<Torva::DesktopWindow*>(program->window.get());
    if (!window || !program->renderer)
        return;
    window->setFullscreen(on);
    shown.fullscreen = on;
    // The picture follows the size the window has now; a window manager that answers
    // later is followed through the root's resize events.
    const Torva::WindowSize size = window->size();
    program->renderer->width = static_cast<int>(size.width);
    program->renderer->height = static_cast<int>(size.height);
    std::printf("%s %ux%u\n", on ? "fullscreen" : "window", size.width, size.height);
    std::fflush(stdout);
}

void DesktopGame::toggleMute() {
    shown.mute = !shown.mute;
    setmuted(shown.mute);
    std::printf("sound %s\n", shown.mute ? "off" : "on");
    std::fflush(stdout);
}

void DesktopGame::toggleFill() {
    shown.fill = !shown.fill;
    setScreenScale(shown.fill ? ScreenScale::Fill : ScreenScale::Sharp);
    std::printf("scale %s\n", shown.fill ? "fill" : "sharp");
    std::fflush(stdout);
}

void DesktopGame::onKeyPress(int code, bool alt) {
    if (code == Torva::KeyF11 || (code == Torva::KeyEnter && alt)) {
        setFullscreen(!shown.fullscreen);
        remembered.fullscreen = shown.fullscreen;
        writeSettings(settingsFile, remembered, "fullscreen");
    } else if (code == Torva::KeyM) {
        toggleMute();
        remembered.mute = shown.mute;
        writeSettings(settingsFile, remembered, "mute");
    } else if (code == Torva::KeyS) {
        toggleFill();
        remembered.fill = shown.fill;
        writeSettings(settingsFile, remembered, "scale");
    }
}

void DesktopGame::rememberChanges() {
    // C is the game's own key; its switch shows here, after the frame.
    if (calmMode() != shown.calm) {
        shown.calm = calmMode();
        remembered.calm = shown.calm;
        writeSettings(settingsFile, remembered, "calm");
    }
}
