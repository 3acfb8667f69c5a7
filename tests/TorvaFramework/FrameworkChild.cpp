// Runs one framework service in a process of its own for the tests:
//   start    the root's start-up with a presenter that prints the message to stdout;
//            prints "started" if start-up came back (it does not when GL is refused)
//   message  showMessage with the real presenter, then prints "returned"
//   message-after-root
//            the same after a root has run a Program that is gone again
//   message-in-loop
//            the same while a root runs, then prints the GL viewport, which shows
//            whose GL context is current afterwards
#include "TorvaFramework/InputHub.h"
#include "TorvaFramework/MessageBox.h"
#include "TorvaFramework/Program.h"
#include "TorvaFramework/platform/desktop/WindowsRoot.h"
#include "TorvaFramework/render/GL.h"
#include "TorvaFramework/render/Renderer.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

class ChildProgram : public Torva::Program {
  public:
    void begin() override {
        std::printf("begin ran\n");
        renderer = std::make_unique<Renderer>(this);
        renderer->setSize(960, 640);
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "start") == 0) {
        setMessagePresenter([](const std::string& text, const std::string& caption) {
            std::printf("text<%s>\ncaption<%s>\n", text.c_str(), caption.c_str());
            std::fflush(stdout);
        });
        static ChildProgram program;
        static WindowsRoot root;
        root.start(&program);
        std::printf("started\n");
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "message-after-root") == 0) {
        {
            ChildProgram program;
            WindowsRoot root;
            root.start(&program);
            root.frame();
        }
        showMessage("Failed to load room:\nres/rm_nowhere.oel", "Tarvik's Quest");
        std::printf("returned\n");
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "message-in-loop") == 0) {
        static ChildProgram program;
        static WindowsRoot root;
        root.start(&program);
        showMessage("Failed to load room:\nres/rm_nowhere.oel", "Tarvik's Quest");
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        std::printf("viewport %d %d %d %d\n", viewport[0], viewport[1], viewport[2], viewport[3]);
        return root.frame() ? 0 : 1;
    }
    if (argc == 2 && std::strcmp(argv[1], "message") == 0) {
        showMessage("Failed to load room:\nres/rm_nowhere.oel", "Tarvik's Quest");
        std::printf("returned\n");
        return 0;
    }
    std::fprintf(stderr, "usage: %s start|message|message-after-root|message-in-loop\n", argv[0]);
    return 2;
}
