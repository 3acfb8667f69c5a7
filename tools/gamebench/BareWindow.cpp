// tarvik-bench-floor: the least any program on this stack takes to show a picture. It
// opens the game's window with the game's context (the same desktop window and settings),
// clears it once, presents it and reports; the benchmark divides start-up by this.
#include "FirstFrameClock.h"
#include "TorvaFramework/platform/desktop/DesktopWindow.h"
#include "TorvaFramework/render/GL.h"

int main() {
    Torva::DesktopWindow window(960, 640, "Vadidu");
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    window.display();
    reportFirstFrame();
    return 0;
}
