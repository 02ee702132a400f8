/*
 * Registers the zone type; its sizing comes from SizedBoard in the header.
 */
#include "level/props/DisabledZone1.h"

INKFROG_REGISTER_COMPONENT(DisabledZone1)
