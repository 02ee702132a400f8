#include "modes/Mode.h"

INKFROG_REGISTER_COMPONENT(Mode)
