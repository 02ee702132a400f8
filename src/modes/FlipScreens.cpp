/*
 * Registers the mode's two screen components under their string names during static
 * initialisation.
 */
#include "modes/FlipScreens.h"

[[maybe_unused]] static const bool s_Registered_FlipModeGame = ::eng::RegisterComponent<FlipMode::Game>("FlipMode::Game");
[[maybe_unused]] static const bool s_Registered_FlipModeResult = ::eng::RegisterComponent<FlipMode::Result>("FlipMode::Result");
