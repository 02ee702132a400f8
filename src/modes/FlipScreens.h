#pragma once

#include "modes/ScoreChallengeScreens.h"

// The screens of Flip, opened as the mode's "Game" and "Result".
namespace FlipMode {

class Game : public ScoreChallengeGame {
    INKFROG_COMPONENT(FlipMode::Game, ScoreChallengeGame)
};

class Result : public ScoreChallengeResult {
    INKFROG_COMPONENT(FlipMode::Result, ScoreChallengeResult)
};

} // namespace FlipMode
