/*
 * Drops balls past the fall-out line and checks what Rigidbody2DStopper does with them: it fires
 * onDisabled once per fall, then destroys the object, returns it to its pool or leaves it switched
 * off. Falling() prepares the ball in every test, and its listener counts into the fixture's fired
 * field. The flags have to be set before frames run, because they decide the ball's fate at the
 * crossing.
 */
#include "PropsScene.h"
#include "level/props/Rigidbody2DStopper.h"
#include "platform/log/LogCapture.h"
#include "ui/GPoolManager.h"

namespace {

class Rigidbody2DStopperTest : public PropsScene {
protected:
    // A ball that starts just above the fall-out line and drops through it.
    Rigidbody2DStopper* Falling(eng::GameObject* o, bool destroy, bool unSpawn)
    {
        o->transform().SetPosition({0, -8.6f});
        // A ball that sleeps until the level starts would otherwise hang at its start height and
        // never reach the line.
        StartSimulation(*o);
        auto* stopper = o->GetComponent<Rigidbody2DStopper>();
        if (!stopper) stopper = o->AddComponent<Rigidbody2DStopper>();
        stopper->destroyOnDisabled = destroy;
        stopper->unSpawnOnDisabled = unSpawn;
        // Every call adds a listener, so calling this twice for one object would count each fall
        // twice.
        stopper->onDisabled.AddListener([this] { ++fired; });
        return stopper;
    }
    int fired = 0;
};

TEST_F(Rigidbody2DStopperTest, AFallenBodyStopsOnceAndIsDestroyedPooledOrLeftInertByItsFlags)
{
    enum class Fate { Destroyed, Pooled, Kept };
    // destroyOnDisabled wins when both flags are set, even for an object that came from the pool.
    struct Case {
        bool destroy, unSpawn;
        Fate fate;
    } cases[] = {{true, false, Fate::Destroyed}, {true, true, Fate::Destroyed}, {false, true, Fate::Pooled}, {false, false, Fate::Kept}};
    for (const Case& c : cases) {
        fired = 0;
        eng::GameObject* o = c.unSpawn ? GPoolManager::Instance()->Spawn("Items/Ball2") : eng::Templates::InstantiateOrThrow("Items/Ball2");
        ASSERT_NE(o, nullptr);
        Rigidbody2DStopper* stopper = Falling(o, c.destroy, c.unSpawn);
        eng::Ref<eng::GameObject> ref = o;
        auto* rb = o->GetComponent<eng::Rigidbody2D>();
        Frames(60);
        EXPECT_EQ(fired, 1);
        switch (c.fate) {
        case Fate::Destroyed: EXPECT_FALSE(ref); break;
        case Fate::Pooled:
            ASSERT_TRUE(ref);
            EXPECT_FALSE(o->activeSelf());
            EXPECT_EQ(GPoolManager::Instance()->pools().front()->idleCount(), 1u);
            break;
        case Fate::Kept: {
            ASSERT_TRUE(ref);
            EXPECT_TRUE(o->activeSelf());
            EXPECT_FALSE(stopper->enabled());
            EXPECT_FALSE(rb->simulated());
            float y = o->transform().position().y;
            EXPECT_LT(y, Rigidbody2DStopper::FALL_OUT_Y);
            EXPECT_GT(y, -9.6f); // stopped right after crossing the line
            Frames(30);
            EXPECT_FLOAT_EQ(o->transform().position().y, y);
            eng::Destroy(o);
            break;
        }
        }
        Frames(1);
    }
}

TEST_F(Rigidbody2DStopperTest, EnablingAgainWakesTheBodyAndFiresAgainOnTheNextFall)
{
    eng::GameObject* o = eng::Templates::InstantiateOrThrow("Items/Ball2");
    Rigidbody2DStopper* stopper = Falling(o, false, false);
    auto* rb = o->GetComponent<eng::Rigidbody2D>();
    Frames(60);
    ASSERT_EQ(fired, 1);
    // The ball is put back above the line, at rest, before the stopper is enabled; otherwise the
    // second count would not stand for a new fall.
    rb->SetVelocity({});
    o->transform().SetPosition({0, -8.6f});
    stopper->SetEnabled(true);
    EXPECT_TRUE(rb->simulated());
    Frames(60);
    EXPECT_EQ(fired, 2);
}

// The last drop falling out can end the level, and the restart gives every drop back before the
// stopper's own give-back: that one must not give it back a second time.
TEST_F(Rigidbody2DStopperTest, AListenerThatAlreadyGaveThePooledBodyBackLeavesNothingToGiveBack)
{
    eng::GameObject* o = GPoolManager::Instance()->Spawn("Items/Ball2");
    ASSERT_NE(o, nullptr);
    Rigidbody2DStopper* stopper = Falling(o, false, true);
    stopper->onDisabled.AddListener([o] { GPoolManager::Instance()->Despawn(o); });
    // Capturing starts before the fall, so a warning from a second give-back would be caught. The
    // idle count of 1 checks the same from the pool's side.
    eng::LogCapture log;
    Frames(60);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(GPoolManager::Instance()->pools().front()->idleCount(), 1u);
    EXPECT_FALSE(log.Contains(eng::Log::Level::Warning, "Unknown Despawn Object"));
}

TEST_F(Rigidbody2DStopperTest, ABodyAboveTheLineKeepsSimulating)
{
    eng::GameObject* o = eng::Templates::InstantiateOrThrow("Items/Ball2");
    Falling(o, true, false);
    // A floor just below the ball catches it before the line.
    Spawn("BoardStatic", {0, -9.05f}, R"({"size":{"x":4,"y":0.2}})");
    // The floor's top is at -8.95, and it is there before the first frame, so the ball takes no
    // step without it. With destroy set, a crossing would clear this Ref.
    eng::Ref<eng::GameObject> ref = o;
    Frames(120);
    EXPECT_TRUE(ref);
    EXPECT_EQ(fired, 0);
}

} // namespace
