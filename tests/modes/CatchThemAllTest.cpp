#include "EndlessChallengeFixture.h"
#include "level/props/DragableLeaf.h"
#include "modes/CatchThemAll.h"
#include "modes/CatchThemAllCollider.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsTypes.h"
#include "ui/FlyingCoinMgr.h"
#include "ui/GPoolManager.h"
#include "ui/PanelCoins.h"

namespace modestest {
namespace {

class CatchThemAllTest : public EndlessChallengeTest {
protected:
    void SetUp() override
    {
        EndlessChallengeTest::SetUp();
        StartRun(LevelController::CATCH_THEM_ALL);
    }
    CatchThemAll* game() const { return dynamic_cast<CatchThemAll*>(controller->gameMode()); }
    CatchThemAllCollider* catcher() const
    {
        return game()->leaf()->catchThemAllCollider->GetComponent<CatchThemAllCollider>();
    }
    // A pooled drop, counted as in play, at `at`.
    eng::GameObject* DropAt(eng::Vec2 at)
    {
        eng::GameObject* drop = GPoolManager::Instance()->Spawn("Items/Drop");
        drop->transform().SetParent(&Pipe::EnsureWaterContainer(), false);
        drop->transform().SetPosition(at);
        drop->SetActive(true);
        drop->GetComponent<WaterDrop>()->Initialize();
        // A pooled drop comes back as it left.
        drop->GetComponent<eng::Rigidbody2D>()->SetVelocity({0.0f, 0.0f});
        return drop;
    }
    // The catcher hears a drop at `offset` from its own point begin to touch it.
    eng::GameObject* Touch(eng::Vec2 offset)
    {
        eng::GameObject* drop = DropAt(catcher()->transform().position() + offset);
        eng::Collision2D collision;
        collision.gameObject = drop;
        collision.rigidbody = drop->GetComponent<eng::Rigidbody2D>();
        catcher()->OnCollisionEnter2D(collision);
        return drop;
    }
    // Drags the leaf from where it is by `dx`, through the pointer.
    void DragLeafBy(float dx)
    {
        const eng::Vec2 at = game()->leaf()->transform().position();
        Press(at);
        for (int i = 1; i <= 10; ++i) MoveTo(at + eng::Vec2{dx * float(i) / 10.0f, 0.0f});
        Release();
    }
};

TEST_F(CatchThemAllTest, TheLevelSeatsTheFrogOnTheLeafUnderThreeSpouts)
{
    ASSERT_GE(game()->pipes().size(), 3u);
    float left = 0.0f, right = 0.0f;
    for (auto& pipe : game()->pipes()) {
        left = std::min(left, pipe->transform().position().x);
        right = std::max(right, pipe->transform().position().x);
        EXPECT_TRUE(pipe->isManual());
    }
    EXPECT_LE(left, -1.5f);
    EXPECT_GE(right, 1.5f);
    EXPECT_TRUE(screenName() == "Game");
    // The frog rides the leaf: a drag moves both.
    const float frogFromLeaf = game()->glass()->transform().position().x - game()->leaf()->transform().position().x;
    DragLeafBy(1.5f);
    EXPECT_NEAR(game()->leaf()->transform().position().x, 1.5f, 0.05f);
    EXPECT_NEAR(game()->glass()->transform().position().x - game()->leaf()->transform().position().x, frogFromLeaf, 1e-3f);
    EXPECT_TRUE(game()->isStarted());
}

TEST_F(CatchThemAllTest, OnlyADropNearTheCatchersPointIsCaughtOthersArePushedToTheirSide)
{
    struct Case {
        eng::Vec2 offset;
        bool caught;
        float push; // sign of the sideways push when not caught
    };
    const Case cases[] = {
        {{0.0f, 0.14f}, true, 0.0f},
        {{-0.3f, -0.14f}, true, 0.0f},
        {{0.2f, 0.16f}, false, 1.0f},  // above the band, right of the centre: pushed right
        {{-0.2f, 0.16f}, false, -1.0f},
        {{0.3f, -0.2f}, false, 1.0f},  // below the band: the catcher's side
        {{-0.3f, -0.2f}, false, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << ", " << c.offset.y);
        const int score = game()->Score();
        const int inPlay = WaterDrop::Count();
        eng::GameObject* drop = Touch(c.offset);
        eng::Rigidbody2D* body = drop->GetComponent<eng::Rigidbody2D>();
        // Only the catcher's push moves it: no gravity, and it touches nothing else.
        body->SetGravityScale(0.0f);
        drop->GetComponent<eng::Collider2D>()->SetEnabled(false);
        EXPECT_EQ(game()->Score(), score + (c.caught ? 1 : 0));
        EXPECT_EQ(WaterDrop::Count(), inPlay + (c.caught ? 0 : 1)) << "a caught drop goes back to the pool";
        if (!c.caught) {
            Frames(2); // one physics step at least

            EXPECT_GT(body->velocity().x * c.push, 0.0f);
            drop->GetComponent<eng::Collider2D>()->SetEnabled(true);
            drop->GetComponent<WaterDrop>()->TearDown();
            GPoolManager::Instance()->Despawn(drop);
        }
    }
}

TEST_F(CatchThemAllTest, CatchesPayTwoCoinsBelowTenAndFourFromTenShownAtOnceAndStoredWithTheResult)
{
    for (auto [score, coins] : {std::pair{1, 2}, {9, 2}, {10, 4}, {19, 4}, {20, 6}, {35, 8}})
        EXPECT_EQ(CatchThemAll::CoinsForScore(score), coins) << score;

    record().coins = 50;
    record().Save();
    PanelCoins* panel = PanelCoins::Instance();
    ASSERT_NE(panel, nullptr) << "the play screen shows the coins";
    for (int i = 0; i < 9; ++i) Touch({0.0f, 0.1f});
    EXPECT_EQ(game()->pendingCoins(), 18);
    Touch({0.0f, 0.1f});
    EXPECT_EQ(game()->Score(), 10);
    EXPECT_EQ(game()->pendingCoins(), 22);
    Ticked(1);
    EXPECT_EQ(panel->valueToBeAdded(), -22);
    EXPECT_EQ(panel->GetCurrentValue() - panel->valueToBeAdded(), 72) << "the panel shows the coins at once";
    EXPECT_EQ(record().coins, 50) << "the record is credited by the result";

    // Late in a long run a catch pays many coins: all are paid, a few are shown flying.
    game()->SetScore(99, false);
    const int flying = FlyingCoinMgr::Instance()->transform().childCount();
    Touch({0.0f, 0.1f});
    EXPECT_EQ(game()->pendingCoins(), 22 + 22);
    EXPECT_EQ(FlyingCoinMgr::Instance()->transform().childCount() - flying, CatchThemAllCollider::MAX_FLYING_COINS);

    game()->Lose();
    TickedUntilIdle();
    EXPECT_EQ(screenName(), "Result");
    EXPECT_EQ(ReloadRecord().coins, 94);
    EXPECT_EQ(record().bestScoreCatchThemAll, 100);
}

TEST_F(CatchThemAllTest, TheFirstDropFallsASecondAfterTheFirstDragAndTheyComeFasterDownToTenFrames)
{
    // Nothing falls before the leaf has moved.
    Ticked(120);
    EXPECT_EQ(WaterDrop::Count(), 0);
    DragLeafBy(0.5f);
    const int afterDrag = WaterDrop::Count();
    EXPECT_EQ(afterDrag, 0) << "a drag of a few frames is under a second";

    // The schedule counts polled frames (no physics needed to count).
    int frames = 0; // polled frames since the leaf first moved (the drag's frames were not polled)
    while (WaterDrop::Count() == 0 && frames < 200) {
        controller->Tick();
        ++frames;
    }
    EXPECT_EQ(frames, CatchThemAll::TICK_DELAY);
    for (; frames < 100; ++frames) controller->Tick();
    EXPECT_EQ(game()->tickToSpawn(), 59);
    for (; frames < 6000; ++frames) controller->Tick();
    EXPECT_EQ(game()->tickToSpawn(), CatchThemAll::MIN_TICK_TO_SPAWN);
}

TEST_F(CatchThemAllTest, ADropOnTheFloorLosesAndWithNoScoreTheRunStartsAgainAtOnce)
{
    // The leaf stays in the middle; a drop from the leftmost spout misses it.
    Pipe* left = nullptr;
    for (auto& pipe : game()->pipes())
        if (!left || pipe->transform().position().x < left->transform().position().x) left = pipe.Get();
    left->ManualSpawnWater();
    for (int n = 0; n < 300 && !game()->isLosing(); ++n) Ticked(1);
    EXPECT_TRUE(game()->isLosing());
    EXPECT_EQ(WaterDrop::Count(), 0) << "the floor takes the drop";
    EXPECT_TRUE(controller->isRetrying()) << "a run without a point restarts at once";
    EXPECT_EQ(screenName(), "Game");
}

} // namespace
} // namespace modestest
