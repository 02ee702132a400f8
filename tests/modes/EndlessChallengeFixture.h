#pragma once

#include "ModesFixture.h"
#include "level/Glass.h"
#include "modes/ScoreChallenge.h"
#include "modes/ScoreChallengeScreens.h"
#include "platform/physics/Rigidbody2D.h"

namespace modestest {

// The shipped endless challenges (their mode templates, levels and the coin shop), driven frame by
// frame with the game screen's tick of the controller.
class EndlessChallengeTest : public ModesTest {
protected:
    void SetUp() override
    {
        ModesTest::SetUp();
        MakeController();
    }
    void TearDown() override
    {
        if (controller) controller->TearDown();
        eng::Time::timeScale = 1.0f;
        ModesTest::TearDown();
    }

    // Starts a run and lets the mode enter its play screen.
    void StartRun(const std::string& game, int level = 1)
    {
        controller->StartGame(game, level, false);
        ASSERT_NE(mode(), nullptr);
        // A few frames: the first physics step places the level's colliders.
        Ticked(3);
        ASSERT_NE(mode()->currentState(), nullptr);
    }
    ScoreChallenge* mode() const { return dynamic_cast<ScoreChallenge*>(controller->gameMode()); }
    std::string screenName() const
    {
        GState* s = mode() ? mode()->currentState() : nullptr;
        return s ? s->stateName() : "";
    }
    // Frames with the game screen's tick of the controller.
    void Ticked(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            Frame();
            controller->Tick();
        }
    }
    void TickedUntilIdle()
    {
        for (int n = 0; n < 600 && mode() && mode()->isBusy(); ++n) Ticked(1);
        ASSERT_TRUE(mode() && !mode()->isBusy()) << "the screen switch did not finish";
    }
};

} // namespace modestest
