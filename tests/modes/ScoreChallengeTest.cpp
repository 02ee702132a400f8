/*
 * Plays the endless challenges to a loss or a revive and checks which scores reach the result
 * screen, the saved record and the next run. A run takes its best and any carried score when it
 * starts, so the tests set up the record or the revive first and tear each run down before
 * starting another.
 */
#include "EndlessChallengeFixture.h"
#include "platform/ui/Text.h"

namespace modestest {
namespace {

// Each challenge keeps its best in its own field of the record, and only a better run replaces it.
TEST_F(EndlessChallengeTest, ALostRunKeepsItsBestOnlyWhenItBeatsTheStoredOneUnderItsOwnKey)
{
    struct Case {
        const char* game;
        int stored;
        int score;
        int kept;
    };
    const Case cases[] = {
        {LevelController::CATCH_THEM_ALL, 10, 7, 10},
        {LevelController::CATCH_THEM_ALL, 5, 7, 7},
        {LevelController::FLIP, 10, 7, 10},
        {LevelController::FLIP, 5, 7, 7},
    };
    // Differs from each stored best and score in the table, so any of those written to the wrong
    // field would show.
    constexpr int OTHER_BEST = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.game << ", stored " << c.stored << ", scored " << c.score);
        const bool catchThemAll = std::string(c.game) == LevelController::CATCH_THEM_ALL;
        // Pointers to members let one loop body serve both challenges: in a FLIP row own is
        // bestScore and other is bestScoreCatchThemAll, and in a CATCH_THEM_ALL row they swap.
        int PlayerData::*own = catchThemAll ? &PlayerData::bestScoreCatchThemAll : &PlayerData::bestScore;
        int PlayerData::*other = catchThemAll ? &PlayerData::bestScore : &PlayerData::bestScoreCatchThemAll;
        record().*own = c.stored;
        record().*other = OTHER_BEST;
        record().Save();

        StartRun(c.game);
        EXPECT_EQ(mode()->BestScore(), c.stored) << "the run starts from the stored best";
        mode()->AddScore(c.score);
        mode()->Lose();
        TickedUntilIdle();
        ASSERT_EQ(screenName(), "Result");
        auto* result = dynamic_cast<ScoreChallengeResult*>(mode()->currentState());
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->m_ScoreText->text(), std::to_string(c.score));
        EXPECT_EQ(result->m_BestScoreText->text(), std::to_string(c.kept));
        EXPECT_EQ(ReloadRecord().*own, c.kept);
        EXPECT_EQ(record().*other, OTHER_BEST) << "the other challenge's best is left alone";
        controller->TearDown();
    }
}

// A revive carries the score into the next run of the same challenge only, and only once.
TEST_F(EndlessChallengeTest, ARevivedScoreGoesOnInTheSameChallengeOnly)
{
    StartRun(LevelController::FLIP);
    mode()->AddScore(7);
    mode()->OnRevive();
    controller->TearDown();

    // Played between the two Flip runs to show two things: it starts at 0 itself, and it does not
    // use up the 7 that Flip is still owed.
    StartRun(LevelController::CATCH_THEM_ALL);
    EXPECT_EQ(mode()->Score(), 0) << "Flip's revive does not reach Catch Them All";
    controller->TearDown();

    StartRun(LevelController::FLIP);
    EXPECT_EQ(mode()->Score(), 7);
    controller->TearDown();

    StartRun(LevelController::FLIP);
    EXPECT_EQ(mode()->Score(), 0) << "a revive carries into one run";
    controller->TearDown();
}

} // namespace
} // namespace modestest
