// tarvik-replay: runs the real game in a real window from a script of key events, as
// fast as the driver allows, printing the game's own trace. Used by the end-to-end tests
// and to reproduce a bug: write down the keys, run it again, look at the pictures.
//
//   cd build && ./tarvik-replay script.txt
#include "ReplayScript.h"

#include "TorvaFramework/InputHub.h"
#include "TorvaFramework/MessageBox.h"
#include "TorvaFramework/Program.h"
#include "TorvaFramework/WindowsRoot.h"
#include "TorvaFramework/render/GL.h"
#include "TorvaFramework/render/RenderBuffer.h"
#include "game/GameClock.h"
#include "game/GameState.h"
#include "game/scTarvikRoom.h"
#include "game/tarvikprogram.h"

#include <SFML/Window/Event.hpp>
#include <SFML/Window/Window.hpp>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <vector>

#include <stb_image_write.h>

namespace {

// The game seeds rand from the clock; the replay hands it the script's seed instead, so
// the run repeats. Linked with --wrap=time.
std::time_t g_fixedTime = 0;
bool g_timeFixed = false;

// The window shows the game's 480 x 320 image doubled, pixel for pixel; the image is
// read from its render buffer because a window's back buffer is undefined after a swap.
bool writeWindowImage(const std::string& path) {
    constexpr int kWidth = 480;
    constexpr int kHeight = 320;
    std::vector<unsigned char> image(kWidth * kHeight * 4);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, frameImage->framebufferName);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The image lies at the top of the 512-high buffer.
    glReadPixels(0, frameImage->height - kHeight, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.data());
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    std::vector<unsigned char> window(kWidth * 2 * kHeight * 2 * 4);
    for (int y = 0; y < kHeight * 2; ++y) {
        // GL rows run bottom-up; the file wants the top row first.
        const unsigned char* row = &image[(kHeight - 1 - y / 2) * kWidth * 4];
        for (int x = 0; x < kWidth * 2; ++x) {
            unsigned char* out = &window[(y * kWidth * 2 + x) * 4];
            const unsigned char* in = &row[(x / 2) * 4];
            // What the window shows: the image over black, opaque.
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<unsigned char>(in[c] * in[3] / 255);
            out[3] = 255;
        }
    }
    return stbi_write_png(path.c_str(), kWidth * 2, kHeight * 2, 4, window.data(),
                          kWidth * 2 * 4) != 0;
}

// What the replay reports besides the game's own trace, so a reader (or a test) can
// follow the run: rooms entered, phrases shown in full, progress flags changing.
class Observer {
  public:
    void look(const Torva::Program& program, int frame) {
        const auto* room = dynamic_cast<const scTarvikRoom*>(program.currentScene.get());
        if (room && (room != lastRoom || room->name != lastRoomName)) {
            std::printf("replay: frame %d room %s items", frame, room->name.c_str());
            for (const auto& entity : room->entities) {
                const std::string& type = entity->typeName;
                if (type == "wkey" || type == "zboat" || type == "qcrown")
                    std::printf(" %s", type.c_str());
            }
            std::printf("\n");
            lastRoom = room;
            lastRoomName = room->name;
        }
        const bool said = room && room->phraseDone;
        if (said && !lastSaid)
            std::printf("replay: frame %d says \"%s\"\n", frame, room->boxText.c_str());
        lastSaid = said;
        const int flags =
            hasKey | hasBoat << 1 | hasCrown << 2 | gameStarted << 3 | gameEnding << 4;
        if (flags != lastFlags)
            std::printf("replay: frame %d flags key=%d boat=%d crown=%d started=%d ending=%d\n",
                        frame, hasKey, hasBoat, hasCrown, gameStarted, gameEnding);
        lastFlags = flags;
    }

  private:
    const scTarvikRoom* lastRoom = nullptr;
    std::string lastRoomName;
    bool lastSaid = false;
    int lastFlags = -1;
};

void sendKey(Torva::Program& program, const ReplayScript::KeyEvent& key) {
    sf::Event event{};
    event.type = key.down ? sf::Event::KeyPressed : sf::Event::KeyReleased;
    event.key.code = static_cast<sf::Keyboard::Key>(key.sfmlKey);
    if (program.input && program.input->keyboard)
        program.input->keyboard->handleKeyEvent(event);
}

} // namespace

extern "C" std::time_t __real_time(std::time_t* t);
extern "C" std::time_t __wrap_time(std::time_t* t) {
    if (!g_timeFixed)
        return __real_time(t);
    if (t)
        *t = g_fixedTime;
    return g_fixedTime;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tarvik-replay <script>\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "tarvik-replay: cannot read %s\n", argv[1]);
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    ReplayScript script;
    std::string error;
    if (!parseReplayScript(text.str(), script, error)) {
        std::fprintf(stderr, "%s:%s\n", argv[1], error.c_str());
        return 2;
    }

    g_fixedTime = static_cast<std::time_t>(script.seed);
    g_timeFixed = true;
    const int hour = script.hour;
    setHourSource([hour] { return hour; });

    // Nobody is there to dismiss a message box; showMessage has already written it to
    // standard error.
    setMessagePresenter([](const std::string&, const std::string&) {});

    Torva::Program& program = *getProgram();
    WindowsRoot root;
    const auto started = std::chrono::steady_clock::now();
    // Frame 0 is start-up and the first frame, which polls no events.
    root.start(&program);
    program.window->setFramerateLimit(0);

    Observer observer;
    observer.look(program, 0);
    int frame = 1;
    bool running = true;
    for (; running && frame <= script.frames; ++frame) {
        auto [first, last] = script.events.equal_range(frame);
        for (auto it = first; it != last; ++it)
            sendKey(program, it->second);
        running = root.frame();
        if (running)
            observer.look(program, frame);
        auto [shot, shotEnd] = script.shots.equal_range(frame);
        for (auto it = shot; it != shotEnd && running; ++it) {
            if (!writeWindowImage(it->second))
                std::fprintf(stderr, "tarvik-replay: cannot write %s\n", it->second.c_str());
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::fflush(stdout);
    std::fprintf(stderr, "tarvik-replay: %d frames in %.2f s (%.1f frames per second)\n", frame - 1,
                 seconds, (frame - 1) / seconds);
    return 0;
}
