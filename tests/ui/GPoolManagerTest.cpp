/*
 * Checks a pool that hands out copies of templates by path, takes them back for reuse and keeps a
 * separate pool for each template. Every test gets two small templates in a temp folder and a
 * manager fetched after a world reset. The tests spawn, give back or destroy copies, then compare
 * object identity, active state and the idle and handed-out counts. A destruction is followed by a
 * frame so that it has taken effect. Index 0 of pools() belongs to the first template a test
 * spawns successfully.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/log/LogCapture.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Template.h"
#include "support/TempDir.h"
#include "ui/GPoolManager.h"

namespace {

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        eng::World::Get().Reset();
        std::filesystem::create_directories(dir.path() / "Items");
        std::ofstream(dir.path() / "Items" / "Drop.json") << R"({"name": "Drop"})";
        std::ofstream(dir.path() / "Items" / "Coin.json") << R"({"name": "Coin"})";
        eng::Resources::SetRoot(dir.path());
        // Templates cached from another root would hide the files just written, so the cache is
        // cleared once the new root is set.
        eng::Templates::ClearCache();
        pool = GPoolManager::Instance();
    }
    void TearDown() override
    {
        eng::World::Get().Reset();
        eng::Templates::ClearCache();
    }
    testsupport::TempDir dir;
    GPoolManager* pool = nullptr;
};

TEST_F(PoolTest, SpawnDespawnSpawnGivesTheSameObjectActiveAndWithoutParent)
{
    auto* a = pool->Spawn("Items/Drop");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(a->transform().parent(), nullptr);
    pool->Despawn(a);
    EXPECT_FALSE(a->activeSelf());
    // Idle copies wait at the root of the manager's scene, so scene changes leave them be.
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(a->scene(), pool->gameObject().scene());
    EXPECT_EQ(pool->Spawn("Items/Drop"), a);
}

TEST_F(PoolTest, ACopyGivenBackFromUnderItsUserOutlivesThatUserAndTheScene)
{
    auto* line = eng::GameObject::Create("Line");
    // The line must live in another scene than the manager, or the scene change below would prove
    // nothing.
    ASSERT_NE(line->scene(), pool->gameObject().scene());
    auto* segment = pool->Spawn("Items/Drop");
    // A user may put a copy under its own object. Despawn has to take it out again, or destroying
    // the line would destroy the copy with it.
    segment->transform().SetParent(&line->transform(), true);
    segment->transform().SetLocalPosition({1, 2});
    pool->Despawn(segment);
    EXPECT_EQ(segment->transform().parent(), nullptr);
    EXPECT_EQ(segment->scene(), pool->gameObject().scene());
    eng::Destroy(line);
    // This builder accepts every scene name and builds nothing, which is enough for the load to go
    // through. It is removed afterwards so that it does not serve later loads.
    eng::World::Get().SetSceneBuilder([](const std::string&) { return true; });
    eng::World::Get().LoadScene("Next");
    eng::World::Get().Frame(1.0f / 60);
    eng::World::Get().SetSceneBuilder(nullptr);
    EXPECT_EQ(pool->Spawn("Items/Drop"), segment);
    EXPECT_TRUE(segment->activeInHierarchy());
}

TEST_F(PoolTest, ACopyDestroyedWhileHandedOutLeavesThePool)
{
    auto* a = pool->Spawn("Items/Drop");
    auto* b = pool->Spawn("Items/Drop");
    eng::Destroy(a);
    eng::World::Get().Frame(1.0f / 60);
    // Two copies were handed out and one was destroyed without being given back, so the count must
    // fall to 1. DespawnAll then returns b alone, which makes one idle copy and not two.
    EXPECT_EQ(pool->pools()[0]->spawnedCount(), 1u);
    EXPECT_TRUE(pool->pools()[0]->Check(b));
    pool->DespawnAll("Items/Drop");
    EXPECT_EQ(pool->pools()[0]->idleCount(), 1u);
    EXPECT_EQ(pool->Spawn("Items/Drop"), b);
}

TEST_F(PoolTest, IdleCopiesGoWithTheManagerAndHandedOutOnesStayWithTheirUsers)
{
    auto* idle = pool->Spawn("Items/Drop");
    auto* out = pool->Spawn("Items/Drop");
    pool->Despawn(idle);
    // The Ref turns false once its object is destroyed, whereas the raw pointer could no longer be
    // examined.
    eng::Ref<eng::GameObject> idleRef(idle);
    eng::Destroy(&pool->gameObject());
    eng::World::Get().Frame(1.0f / 60);
    EXPECT_FALSE(idleRef);
    EXPECT_TRUE(out->activeSelf());
    // A new manager does not know the old one's copies.
    eng::LogCapture log;
    GPoolManager* fresh = GPoolManager::Instance();
    fresh->Despawn(out);
    EXPECT_TRUE(log.Contains(eng::Log::Level::Warning, "Unknown Despawn Object"));
    EXPECT_TRUE(out->activeSelf());
}

TEST_F(PoolTest, IdleCopiesComeBackLastInFirstOut)
{
    auto* a = pool->Spawn("Items/Drop");
    auto* b = pool->Spawn("Items/Drop");
    EXPECT_NE(a, b);
    pool->Despawn(a);
    pool->Despawn(b);
    EXPECT_EQ(pool->Spawn("Items/Drop"), b);
    EXPECT_EQ(pool->Spawn("Items/Drop"), a);
}

TEST_F(PoolTest, DespawnAllGivesBackEveryCopyOnceAndLeavesOtherTemplates)
{
    std::vector<eng::GameObject*> drops;
    for (int i = 0; i < 5; ++i) drops.push_back(pool->Spawn("Items/Drop"));
    auto* coin = pool->Spawn("Items/Coin");
    // Each give-back shortens the list of handed-out copies while this call works through it. A
    // skipped entry would show up as an active drop or a count above 0.
    pool->DespawnAll("Items/Drop");
    for (auto* d : drops) EXPECT_FALSE(d->activeSelf());
    EXPECT_TRUE(coin->activeSelf());
    EXPECT_EQ(pool->pools()[0]->idleCount(), 5u);
    EXPECT_EQ(pool->pools()[0]->spawnedCount(), 0u);
    // The coin comes from a second pool, so this shows that the call reaches beyond the pool just
    // emptied.
    pool->DespawnEverything();
    EXPECT_FALSE(coin->activeSelf());
}

TEST_F(PoolTest, BadRequestsAreLoggedAndChangeNothing)
{
    eng::LogCapture log;
    EXPECT_EQ(pool->Spawn("Items/Missing"), nullptr);
    EXPECT_TRUE(log.Contains(eng::Log::Level::Error, "Error Unable Spawn null Object"));
    auto* stranger = eng::GameObject::Create("Stranger");
    pool->Despawn(stranger);
    EXPECT_TRUE(log.Contains(eng::Log::Level::Warning, "Unknown Despawn Object"));
    EXPECT_TRUE(stranger->activeSelf());
    auto* a = pool->Spawn("Items/Drop");
    pool->Despawn(a);
    pool->Despawn(a); // twice: the second is unknown
    // If the same copy were listed as idle twice, two later spawns would hand one object to two
    // users.
    EXPECT_EQ(pool->pools()[0]->idleCount(), 1u);
    pool->Despawn(nullptr);
    EXPECT_TRUE(log.Contains(eng::Log::Level::Error, "Error Unable Despawn null Object"));
}

TEST_F(PoolTest, AnIdleCopyDestroyedMeanwhileIsReplaced)
{
    auto* a = pool->Spawn("Items/Drop");
    pool->Despawn(a);
    // The copy is destroyed while it waits in the pool, so the next spawn must build another one
    // instead of handing out a dead object.
    eng::Destroy(a);
    eng::World::Get().Frame(1.0f / 60);
    auto* b = pool->Spawn("Items/Drop");
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->activeSelf());
    // The same pool goes on: the new copy is recycled like any other.
    pool->Despawn(b);
    EXPECT_EQ(pool->Spawn("Items/Drop"), b);
    // The replacement joins the existing pool, and the template is not registered a second time.
    EXPECT_EQ(pool->pools().size(), 1u);
}

TEST_F(PoolTest, CopiesGivenBackInAnyOrderAreEachRecognisedOnce)
{
    eng::LogCapture log;
    std::vector<eng::GameObject*> drops;
    for (int i = 0; i < 6; ++i) drops.push_back(pool->Spawn("Items/Drop"));
    auto* coin = pool->Spawn("Items/Coin");
    // Middle, first, last, then the rest: every give-back moves another copy's place in the list.
    for (int i : {2, 0, 5, 3, 1, 4}) {
        pool->Despawn(drops[size_t(i)]);
        EXPECT_FALSE(drops[size_t(i)]->activeSelf());
    }
    // This has to be checked before the deliberate double give-back below, which logs the very
    // same warning.
    EXPECT_FALSE(log.Contains(eng::Log::Level::Warning, "Unknown Despawn Object"));
    EXPECT_EQ(pool->pools()[0]->idleCount(), 6u);
    EXPECT_EQ(pool->pools()[0]->spawnedCount(), 0u);
    // Each pool knows only its own copies.
    EXPECT_FALSE(pool->pools()[1]->Check(drops[0]));
    EXPECT_TRUE(pool->pools()[1]->Check(coin));
    // This copy is already idle, so giving it back again must warn and leave the count at 6.
    pool->Despawn(drops[3]);
    EXPECT_TRUE(log.Contains(eng::Log::Level::Warning, "Unknown Despawn Object"));
    EXPECT_EQ(pool->pools()[0]->idleCount(), 6u);
    pool->Despawn(coin);
    EXPECT_EQ(pool->pools()[1]->idleCount(), 1u);
}

} // namespace
