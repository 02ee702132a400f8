#pragma once

#include "modes/ScoreChallengeScreens.h"

// The screens of CatchThemAll, opened as the mode's "Game" and "Result".
namespace CatchThemAllMode {

class Game : public ScoreChallengeGame {
    INKFROG_COMPONENT(CatchThemAllMode::Game, ScoreChallengeGame)
};

class Result : public ScoreChallengeResult {
    INKFROG_COMPONENT(CatchThemAllMode::Result, ScoreChallengeResult)
};

} // namespace CatchThemAllMode
