#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/runtime/Options.h"

// "inkfrog autoplay ...": plays levels headless through the game's real screens and prints one
// line per level (won or lost, stars, ink used, seconds of game time), then how fast the game
// ran and the closing line "N passed, M failed". `args` are the command's own arguments (see
// AutoplayOptions.h); `gameOptions` are the game's (--headless is implied; the output keeps the
// --window size only when screenshots are saved, and is tiny otherwise, for speed). The player's data lives in a fresh temporary folder for the run, so real saves are
// never touched. Returns 0 when every level passed, 1 when one did not or the game could not
// start, 2 for arguments that are not understood.
int RunAutoplayCommand(eng::Options gameOptions, const std::vector<std::string>& args,
                       const std::filesystem::path& defaultAssets, std::ostream& out);
