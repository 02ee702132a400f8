/*
 * Registers the two Catch Them All screen classes under their qualified names through static
 * initialisers.
 */
#include "modes/CatchThemAllScreens.h"

[[maybe_unused]] static const bool s_Registered_CatchThemAllModeGame = ::eng::RegisterComponent<CatchThemAllMode::Game>("CatchThemAllMode::Game");
[[maybe_unused]] static const bool s_Registered_CatchThemAllModeResult = ::eng::RegisterComponent<CatchThemAllMode::Result>("CatchThemAllMode::Result");
