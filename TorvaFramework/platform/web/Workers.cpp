#include "TorvaFramework/Platform.h"

// The web build is made without threads (a page would need cross-origin isolation for
// them): what the desktop works ahead is done where it is needed, or in slices between
// the page's frames.
bool Torva::workersAvailable() {
    return false;
}
