/*
 * Registers the pinwheel, which adds no behaviour of its own to Item.
 */
#include "level/props/Pinwheel.h"

INKFROG_REGISTER_COMPONENT(Pinwheel)
