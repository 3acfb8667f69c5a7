#include "TorvaFramework/LateResources.h"

// The desktop's res/ folder holds every file before the program starts.
bool Torva::lateResourcesArrived() {
    return true;
}
