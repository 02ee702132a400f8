/*
 * These tests check how two singleton bases register their instance and how screen shapes are
 * classified. One base makes its object on first use and keeps it across scene changes; the other
 * waits for a component to be added, and its persistence flag decides whether the first or the
 * newest instance wins. The world is reset before and after each singleton test, because instances
 * live in it.
 */
#include <gtest/gtest.h>

#include "frame/FitReso.h"
#include "frame/Singletons.h"

namespace {

class Runner : public MonoSingleton<Runner> {
    INKFROG_COMPONENT(Runner, eng::Component)
};

class Registry : public Singleton<Registry> {
    INKFROG_COMPONENT(Registry, eng::Component)
};

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override { eng::World::Get().Reset(); }
    void TearDown() override { eng::World::Get().Reset(); }
};

TEST_F(SingletonTest, MonoSingletonIsMadeOnDemandNamedAfterItsClassAndSurvivesSceneChanges)
{
    Runner* r = Runner::Instance();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->gameObject().name(), "Runner");
    EXPECT_EQ(Runner::Instance(), r);
    // This builder makes nothing and reports success, so the change of scene takes place and the
    // frame below carries it out. The same pointer afterwards shows that the object was kept, not
    // made again.
    eng::World::Get().SetSceneBuilder([](const std::string&) { return true; });
    eng::World::Get().LoadScene("Game");
    eng::World::Get().Frame(1.0f / 60);
    EXPECT_EQ(Runner::Instance(), r);
    eng::World::Get().SetSceneBuilder(nullptr);
}

TEST_F(SingletonTest, SecondPersistentInstanceDestroysItselfAndTheFirstStays)
{
    // The flag is set while the construction scope is open, so it is in place before the scope
    // ends. Set any later, it could miss the moment at which the two instances are compared.
    auto make = [] {
        eng::World::ConstructionScope scope;
        auto* o = eng::GameObject::Create("Sounds");
        o->AddComponent<Registry>()->IsPersistence = true;
        return o;
    };
    auto* first = make();
    auto* second = make();
    // The duplicate is counted only after a frame has run, which gives its destruction time to
    // take effect.
    eng::World::Get().Frame(1.0f / 60);
    EXPECT_EQ(Registry::Instance(), first->GetComponent<Registry>());
    (void)second;
    EXPECT_EQ(eng::World::Get().FindObjectsOfType<Registry>().size(), 1u);
}

TEST_F(SingletonTest, NonPersistentNewestWinsAndDestructionClearsTheRegistration)
{
    auto* a = eng::GameObject::Create("A")->AddComponent<Registry>();
    auto* b = eng::GameObject::Create("B")->AddComponent<Registry>();
    EXPECT_EQ(Registry::Instance(), b);
    eng::Destroy(&b->gameObject());
    eng::World::Get().Frame(1.0f / 60);
    // Object A still exists, but it does not get its place back: the newest registration is
    // cleared and nothing takes over. This base also makes no new object when asked.
    EXPECT_EQ(Registry::Instance(), nullptr);
    (void)a;
}

TEST(FitResoTest, ClassifiesScreenShapesAtTheirBoundaries)
{
    // The shape is width over height: 0.540 is still tall and 0.541 is not, while 0.701 and 0.800
    // count as a tablet and 0.801 does not. The phone model comes before the shape, since 540 x
    // 1200 is 0.45 and would otherwise be tall.
    struct Case {
        const char* model;
        int w, h;
        bool tall, ipad, old;
    } cases[] = {
        {"PC", 540, 1000, true, false, false},  {"PC", 541, 1000, false, false, false}, {"PC", 800, 1000, false, true, false},
        {"PC", 701, 1000, false, true, false},  {"PC", 801, 1000, false, false, false}, {"iPhone6,1", 540, 1200, false, false, true},
    };
    for (auto& c : cases) {
        // The results are static flags, so they are cleared before the next shape is classified.
        FitReso::Reset();
        FitReso::Classify(c.model, c.w, c.h);
        EXPECT_EQ(FitReso::IS_ASPECT_9_18_ABOVE, c.tall) << c.w << "x" << c.h;
        EXPECT_EQ(FitReso::IS_IPAD, c.ipad) << c.w << "x" << c.h;
        EXPECT_EQ(FitReso::IS_IPHONE_5S_BELOW, c.old) << c.model;
    }
    FitReso::Reset();
}

} // namespace
