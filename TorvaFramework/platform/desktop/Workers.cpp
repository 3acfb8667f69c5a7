#include "TorvaFramework/WorkAhead.h"

// The desktop reads and decodes on worker threads while the window is made.
bool Torva::workersAvailable() {
    return true;
}
