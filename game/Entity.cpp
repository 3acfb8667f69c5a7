/*
 * Ties an entity to its room and gives it a random phase in 0..255.
 */
#include "Entity.h"

#include <cstdio>
#include <cstdlib>

Entity::Entity(scTarvikRoom* room) : owner(room), phase(std::rand() % 256) {
    std::printf("GOOBA");
}
