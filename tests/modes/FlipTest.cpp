#include "EndlessChallengeFixture.h"
#include "modes/Flip.h"
#include "platform/physics/Physics2D.h"

namespace modestest {
namespace {

class FlipTest : public EndlessChallengeTest {
protected:
    void SetUp() override
    {
        EndlessChallengeTest::SetUp();
        StartRun(LevelController::FLIP);
    }
    Flip* game() const { return dynamic_cast<Flip*>(controller->gameMode()); }
    eng::Rigidbody2D* body() const { return game()->glass()->body(); }
    bool AtRest() const { return body()->velocity().Length() <= Flip::REST_SPEED && std::abs(body()->angularVelocity()) <= Flip::REST_SPEED; }
    void TickedUntilAtRest(int limit = 600)
    {
        int still = 0;
        for (int n = 0; n < limit && still < 10 && !game()->isLosing(); ++n) {
            Ticked(1);
            still = AtRest() ? still + 1 : 0;
        }
    }
    // A swipe through the pointer, from just below the frog by `delta`, a few frames long.
    void Swipe(eng::Vec2 delta)
    {
        const eng::Vec2 from = game()->glass()->transform().position() - eng::Vec2{0.0f, 0.5f};
        eng::Input::QueuePointer(eng::Input::PointerAction::Down, camera->WorldToScreenPoint(from));
        Ticked(1);
        for (int i = 1; i <= 6; ++i) {
            eng::Input::QueuePointer(eng::Input::PointerAction::Move, camera->WorldToScreenPoint(from + delta * (float(i) / 6.0f)));
            Ticked(1);
        }
        eng::Input::QueuePointer(eng::Input::PointerAction::Up, camera->WorldToScreenPoint(from + delta));
        Ticked(1);
    }
};

TEST(FlipPoints, FromOneHundredDegreesOnEveryFullTurnScores)
{
    const std::pair<float, int> table[] = {{0.0f, 0}, {99.9f, 0}, {100.0f, 1}, {459.9f, 1}, {460.0f, 2}, {819.9f, 2}, {820.0f, 3}};
    for (auto [degrees, points] : table) EXPECT_EQ(Flip::PointsForTurning(degrees), points) << degrees;
}

TEST_F(FlipTest, TheEngineTakesFastJumpsWhileFlipRunsAndGetsItsLimitBack)
{
    EXPECT_FLOAT_EQ(eng::Physics2D::maxTranslationSpeed, Flip::MAX_TRANSLATION_SPEED);
    controller->TearDown();
    EXPECT_FLOAT_EQ(eng::Physics2D::maxTranslationSpeed, eng::Physics2D::kBox2DMaxTranslation);
}

TEST_F(FlipTest, TheFirstSettlingScoresNothingAndADownwardSwipeDoesNotJump)
{
    // Even a frog that is excited and has turned when it first touches its ground is only
    // settling.
    controller->TearDown();
    controller->StartGame(LevelController::FLIP, 1, false);
    body()->SetPosition(game()->startPosition() + eng::Vec2{0.0f, 3.0f}); // in the air
    Ticked(1); // the frog's first frame (it starts sad)
    game()->glass()->ForceExcited();
    for (float degrees : {50.0f, 0.0f, 50.0f, 0.0f, 50.0f, 0.0f}) { // never tilted enough to lose
        body()->SetRotation(degrees);
        controller->Tick();
    }
    ASSERT_NEAR(game()->rotation(), 300.0f, 0.5f);
    ASSERT_FALSE(game()->isNotFirstSnap());
    game()->Glass_onCollided();
    EXPECT_TRUE(game()->isNotFirstSnap());
    EXPECT_EQ(game()->Score(), 0);
    game()->glass()->ResetState();
    TickedUntilAtRest();
    EXPECT_EQ(game()->Score(), 0);
    ASSERT_TRUE(game()->isLidOn());
    const float y = game()->glass()->transform().position().y;
    for (eng::Vec2 swipe : {eng::Vec2{0.0f, -3.0f}, eng::Vec2{3.0f, 0.0f}}) {
        Swipe(swipe);
        Ticked(10);
        EXPECT_NEAR(game()->glass()->transform().position().y, y, 0.02f) << "no jump";
    }
}

TEST_F(FlipTest, AnUprightLandingAfterAFullTurnScoresPaysTwiceInCoinsAndSnapsUpright)
{
    // How far a jump turns depends on the swipe: longer swipes fly longer. The first that lands
    // upright after turning at least 100 degrees is judged.
    bool landed = false;
    for (float length = 3.5f; length <= 9.0f && !landed; length += 0.25f) {
        SCOPED_TRACE(length);
        controller->TearDown();
        StartRun(LevelController::FLIP);
        TickedUntilAtRest();
        record().coins = 10;
        record().Save();
        const eng::Vec2 start = game()->startPosition();
        Swipe({0.0f, length});
        // Taking off is not landing: the frog is still on its way up after the first contacts.
        Ticked(15);
        ASSERT_TRUE(game()->glass()->IsExcited());
        EXPECT_GT(game()->glass()->transform().position().y, start.y + 0.5f);
        TickedUntilAtRest();
        if (game()->isLosing() || game()->glass()->state != Glass::FrogState::Happy || game()->Score() == 0) continue;
        landed = true;
        EXPECT_EQ(ReloadRecord().coins, 10 + 2 * game()->Score());
        EXPECT_NEAR(game()->Tilt(), 0.0f, 0.5f);
        EXPECT_NEAR(game()->glass()->transform().position().y, start.y, 0.05f);
        EXPECT_TRUE(game()->isLidOn());
    }
    EXPECT_TRUE(landed) << "no swipe landed a full turn upright";
}

TEST_F(FlipTest, ALandingOnTheSideKnocksTheLidOffAndOnlyRestingBeyondSixtyDegreesLoses)
{
    struct Case {
        float tilt;
        bool lidOff, lost;
    };
    const Case cases[] = {{30.0f, false, false}, {55.0f, true, false}, {70.0f, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tilt);
        controller->TearDown();
        StartRun(LevelController::FLIP);
        TickedUntilAtRest();
        // Dropped onto the ground at that tilt, held there as if it had come to rest so.
        body()->SetConstraints(eng::RigidbodyConstraints2D::FreezeRotation);
        body()->SetRotation(c.tilt);
        body()->SetPosition(game()->startPosition() + eng::Vec2{0.0f, 0.6f});
        TickedUntilAtRest();
        Ticked(30);
        EXPECT_EQ(!game()->isLidOn(), c.lidOff);
        EXPECT_EQ(game()->isLosing(), c.lost);
        EXPECT_EQ(controller->isRetrying(), c.lost) << "a run without points starts again at once";
    }
}

// The same for both challenges: a lost run that scored opens the result; its revive costs 100.
TEST_F(EndlessChallengeTest, ReviveWithTooFewCoinsOpensTheShopAndWithEnoughGoesOnWithTheScore)
{
    struct Case {
        const char* game;
        int coins;
        bool shop;
    };
    const Case cases[] = {
        {LevelController::CATCH_THEM_ALL, 99, true},
        {LevelController::CATCH_THEM_ALL, 100, false},
        {LevelController::FLIP, 99, true},
        {LevelController::FLIP, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.game << " with " << c.coins);
        StartRun(c.game);
        mode()->AddScore(7);
        mode()->Lose();
        TickedUntilIdle();
        ASSERT_EQ(screenName(), "Result");
        const bool catchThemAll = std::string(c.game) == LevelController::CATCH_THEM_ALL;
        EXPECT_EQ(ReloadRecord().*(catchThemAll ? &PlayerData::bestScoreCatchThemAll : &PlayerData::bestScore), 7);
        record().coins = c.coins;
        record().Save();

        auto* result = dynamic_cast<ScoreChallengeResult*>(mode()->currentState());
        result->OnButtonRevive();
        TickedUntilIdle();
        if (c.shop) {
            EXPECT_EQ(screenName(), "Shop Coin");
            EXPECT_EQ(eng::Time::timeScale, 0.0f) << "the game stands still behind the shop";
            EXPECT_FALSE(controller->isRetrying());
            mode()->currentState()->LoadState("Result");
            TickedUntilIdle();
            EXPECT_EQ(screenName(), "Result");
            EXPECT_EQ(record().coins, 99);
            controller->TearDown();
        } else {
            EXPECT_TRUE(controller->isRetrying());
            EXPECT_EQ(ReloadRecord().coins, 0);
            controller->TearDown();
            // The game screen's retry: the next run goes on from the old score.
            StartRun(c.game);
            EXPECT_EQ(mode()->Score(), 7);
            controller->TearDown();
        }
    }
}

} // namespace
} // namespace modestest
