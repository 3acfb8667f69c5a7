/*
 * Supplies the default close handler, which only prints a reminder to override it.
 */
#include "Scene.h"

#include <cstdio>

namespace Torva {

void Scene::onClose() {
    std::printf("Scene::onClose() -- This method should be overridden by a child class.\n");
}

} // namespace Torva
