/*
 * Registers the component; sizing and the level record come from SizedBoard.
 */
#include "level/props/RemovableBoard.h"

INKFROG_REGISTER_COMPONENT(RemovableBoard)
