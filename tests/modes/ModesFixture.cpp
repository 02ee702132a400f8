/*
 * Registers the probe components, so templates can name them as types.
 */
#include "ModesFixture.h"

namespace modestest {
INKFROG_REGISTER_COMPONENT(ProbeMode)
INKFROG_REGISTER_COMPONENT(ProbeScreen)
} // namespace modestest
