/*
 * Checks that a callback delayed by one frame, and an object marked with DontDestroy, both survive
 * a scene change.
 */
#include "FrameTestSupport.h"
#include "frame/CoroutineHelper.h"
#include "frame/DontDestroy.h"

namespace {

TEST_F(FrameTest, NextFrameDelayedRunsItsCallbackExactlyOnceOnTheNextFrameAndSurvivesSceneChanges)
{
    // The builder creates nothing and reports success, so LoadScene can run without a real "Game"
    // scene.
    eng::World::Get().SetSceneBuilder([](const std::string&) { return true; });
    int calls = 0;
    CoroutineHelper::NextFrameDelayed([&] { ++calls; });
    CoroutineHelper::NextFrameDelayed(nullptr); // no callback: nothing to run, no crash
    EXPECT_EQ(calls, 0);
    eng::World::Get().LoadScene("Game"); // the runner outlives the scene it was made in
    Frames(1);
    EXPECT_EQ(calls, 1);
    Frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(eng::World::Get().runningRoutineCount(), 0u);
    eng::World::Get().SetSceneBuilder(nullptr);
}

TEST_F(FrameTest, DontDestroyKeepsItsObjectFromItsFirstFrameOn)
{
    eng::World::Get().SetSceneBuilder([](const std::string&) { return true; });
    eng::Ref<eng::GameObject> kept = eng::GameObject::Create("Kept");
    kept->AddComponent<DontDestroy>();
    eng::Ref<eng::GameObject> plain = eng::GameObject::Create("Plain");
    // DontDestroy takes effect in its first frame, so one must pass before the scene changes.
    Frames(1);
    eng::World::Get().LoadScene("Game");
    Frames(1);
    // A Ref tests false once its object has been destroyed.
    EXPECT_TRUE(kept);
    EXPECT_FALSE(plain);
    eng::World::Get().SetSceneBuilder(nullptr);
}

} // namespace
