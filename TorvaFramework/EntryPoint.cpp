// The process entry. The Windows build raised the timer resolution and started the
// socket library here; Linux has neither need, so the root is all there is.
#include "Program.h"
#include "WindowsRoot.h"

int main() {
    WindowsRoot root;
    root.run(getProgram());
    return 0;
}
