/*
 * Follows a pooled coin from a world position through a hop and a flight to the counter corner,
 * and back into the pool. The fixture adds a main camera and the manager, whose spawn call turns
 * world units into canvas positions. The tests then advance fixed frames and check where the coin
 * is at chosen moments.
 */
#include "CurrencyTestSupport.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "ui/FlyingCoin.h"
#include "ui/FlyingCoinMgr.h"
#include "ui/GPoolManager.h"

namespace {

class FlyingCoinTest : public currencytest::CurrencyTest {
protected:
    void SetUp() override
    {
        // The base set-up resets the world, so it has to run before the camera and the manager are
        // created.
        CurrencyTest::SetUp();
        eng::GameObject* cam = eng::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<eng::Camera>()->SetOrthographicSize(11.04f); // 2208 px tall: 100 px per unit
        eng::GameObject* go = eng::Templates::Instantiate("Prefabs/FlyingCoinMgr");
        ASSERT_NE(go, nullptr);
        mgr = go->GetComponent<FlyingCoinMgr>();
        RunFrames(1);
    }
    FlyingCoinMgr* mgr = nullptr;
};

TEST_F(FlyingCoinTest, CoinHopsUpThenFliesToTheCounterCornerAndGoesBackToThePool)
{
    const eng::Vec2 size = mgr->rect()->rect().Size();
    ASSERT_FLOAT_EQ(size.x, 1242.0f);
    ASSERT_FLOAT_EQ(size.y, 2208.0f);

    // One unit right of and two below the centre: 100 px per unit on this screen.
    eng::GameObject* coin = mgr->SpawnCoin(1.0f, -2.0f);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->transform().parent(), &mgr->transform());
    auto* rect = coin->GetComponent<eng::ui::RectTransform>();
    // Positions count from the lower left corner, so the centre is 1242 / 2 = 621 and 2208 / 2 =
    // 1104. The coin starts at (721, 904).
    EXPECT_NEAR(rect->anchoredPosition().x, 621.0f + 100.0f, 0.5f);
    EXPECT_NEAR(rect->anchoredPosition().y, 1104.0f - 200.0f, 0.5f);
    EXPECT_EQ(coin->transform().localScale(), eng::Vec2(1, 1));

    // Just before the 0.3 s hop ends (out-quad: all but the last pixel done).
    RunFrames(17);
    // 17 of 18 frames leave (1/18)² of the way, about 0.8 of the 250 units, which the tolerance of
    // 2 covers.
    EXPECT_NEAR(rect->anchoredPosition().y, 904.0f + 250.0f, 2.0f) << "the hop is always exactly 250 up";
    // The sideways shift is not fixed, so only its range is checked, with one unit of slack.
    EXPECT_GE(rect->anchoredPosition().x, 721.0f - 250.0f - 1.0f);
    EXPECT_LE(rect->anchoredPosition().x, 721.0f + 249.0f + 1.0f);

    // 0.3 s wait, then the 0.5 s flight.
    RunSeconds(0.45f);
    // 17 + 27 = 44 frames are about 0.73 s, and six more make 0.83 s. The wait therefore runs
    // alongside the hop, and the trip takes 0.3 + 0.5 = 0.8 s.
    ASSERT_TRUE(coin->activeSelf()) << "still flying";
    const eng::Vec2 target = FlyingCoin::TargetFor(size);
    EXPECT_EQ(target, eng::Vec2(1242.0f - 130.0f, 2208.0f - 80.0f));
    RunSeconds(0.1f);
    EXPECT_FALSE(coin->activeSelf()) << "given back to the pool";
    EXPECT_NEAR(rect->anchoredPosition().x, target.x, 0.01f);
    EXPECT_NEAR(rect->anchoredPosition().y, target.y, 0.01f);

    EXPECT_EQ(mgr->SpawnCoin(0.0f, 0.0f), coin) << "the pooled coin is used again";
    // A reused coin has to start from its new place, not from the corner where it stopped.
    EXPECT_NEAR(rect->anchoredPosition().x, 621.0f, 0.5f);
    EXPECT_NEAR(rect->anchoredPosition().y, 1104.0f, 0.5f);
}

TEST_F(FlyingCoinTest, PausedRunHoldsTheCoin)
{
    eng::GameObject* coin = mgr->SpawnCoin(0.0f, 0.0f);
    ASSERT_NE(coin, nullptr);
    eng::Time::timeScale = 0.0f;
    // Two seconds of frames would be ample for the 0.8 s trip if the tweens ignored the time
    // scale.
    RunSeconds(2.0f);
    EXPECT_TRUE(coin->activeSelf());
    EXPECT_NEAR(coin->GetComponent<eng::ui::RectTransform>()->anchoredPosition().y, 1104.0f, 0.5f);
    eng::Time::timeScale = 1.0f;
    RunSeconds(1.0f);
    EXPECT_FALSE(coin->activeSelf());
}

TEST_F(FlyingCoinTest, NoCameraNoCoin)
{
    eng::Destroy(&eng::Camera::main()->gameObject());
    RunFrames(1);
    EXPECT_EQ(mgr->SpawnCoin(0.0f, 0.0f), nullptr);
}

} // namespace
