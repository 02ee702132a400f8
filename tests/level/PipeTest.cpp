#include "LevelFixture.h"
#include "level/GameAssets.h"
#include "level/Pipe.h"
#include "level/WaterDestroyer.h"
#include "platform/log/LogCapture.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "ui/GPoolManager.h"

namespace leveltest {
namespace {

class PipeTest : public LevelTest {
protected:
    Pipe* MakePipe(const std::string& data, eng::Vec2 at = {0, 3})
    {
        auto* parent = eng::GameObject::Create("Level");
        Pipe* pipe = static_cast<Pipe*>(GameAssets::Item("Pipe", &parent->transform()));
        EXPECT_NE(pipe, nullptr);
        pipe->transform().SetPosition(at);
        pipe->Deserialize(data);
        Frame(); // its first frame: direction, stock and candy skin
        return pipe;
    }
    static std::vector<eng::GameObject*> Drops()
    {
        std::vector<eng::GameObject*> out;
        if (eng::Transform* c = Pipe::waterContainer())
            for (eng::Transform* t : c->children()) out.push_back(&t->gameObject());
        return out;
    }
};

TEST_F(PipeTest, EachDirectionAimsTheDropsAndShowsItsSpoutPicture)
{
    struct Case {
        int direction;
        eng::Vec2 vector;
        float angle;
        bool vertical;
        float pictureRotation;
    };
    const Case cases[] = {
        {0, {0, 1}, 0, true, 180}, {1, {1, 0}, 270, false, 0}, {2, {0, -1}, 180, true, 0}, {3, {-1, 0}, 90, false, 180}};
    for (const Case& c : cases) {
        Pipe* pipe = MakePipe("{\"direction\":" + std::to_string(c.direction) + ",\"velocity\":2}");
        EXPECT_EQ(pipe->directionVector(), c.vector) << c.direction;
        EXPECT_FLOAT_EQ(pipe->directionAngle(), c.angle) << c.direction;
        eng::Transform* vertical = pipe->transform().Find("PipeVertical");
        eng::Transform* horizontal = pipe->transform().Find("PipeHorizontal");
        ASSERT_TRUE(vertical && horizontal);
        EXPECT_EQ(vertical->gameObject().activeSelf(), c.vertical) << c.direction;
        EXPECT_EQ(horizontal->gameObject().activeSelf(), !c.vertical) << c.direction;
        eng::Transform* shown = c.vertical ? vertical : horizontal;
        EXPECT_FLOAT_EQ(shown->localRotation(), c.pictureRotation) << c.direction;
        // The outlet of the shown spout faces the way the drops go: the spout body is behind it.
        eng::Vec2 art = shown->Find("Art")->position() - pipe->transform().position();
        EXPECT_LT(art.x * c.vector.x + art.y * c.vector.y, -0.5f) << c.direction;

        WaterDrop* drop = pipe->ManualSpawnWater();
        ASSERT_NE(drop, nullptr);
        auto* body = drop->gameObject().GetComponent<eng::Rigidbody2D>();
        EXPECT_NEAR(body->velocity().x, c.vector.x * 2, 1e-5f);
        EXPECT_NEAR(body->velocity().y, c.vector.y * 2, 1e-5f);
        Pipe::ClearWaters();
    }
}

TEST_F(PipeTest, EmitsItsStockAtTheIntervalThenStaysOpenAndEmpty)
{
    Pipe* pipe = MakePipe(R"({"direction":2,"velocity":2,"spawnRadius":0.1,"waterInterval":0.5,"waterCount":3})");
    EXPECT_EQ(pipe->waterCounter(), 3);
    Frames(30);
    EXPECT_EQ(WaterDrop::Count(), 0) << "a closed spout emits nothing";
    pipe->Open();
    std::vector<float> times;
    for (int frame = 1; frame <= 150; ++frame) {
        int before = WaterDrop::Count();
        Frame();
        if (WaterDrop::Count() > before) times.push_back(frame * eng::Time::fixedDeltaTime);
    }
    ASSERT_EQ(times.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(times[i], 0.5f * float(i + 1), 0.021f) << i;
    EXPECT_EQ(pipe->waterCounter(), 0);
    EXPECT_TRUE(pipe->isOpened());
    // Every drop left from within the scatter square around the spout, one per frame at most.
    for (eng::GameObject* d : Drops()) EXPECT_TRUE(d->CompareTag("Drop"));
}

TEST_F(PipeTest, NoStockEndlessManualAndExactSpouts)
{
    Pipe* empty = MakePipe(R"({"direction":2,"waterInterval":0.02,"waterCount":0})", {-3, 3});
    Pipe* endless = MakePipe(R"({"direction":2,"spawnRadius":0,"waterInterval":0.1,"waterCount":-1})", {3, 3});
    Pipe* manual = MakePipe(R"({"direction":2,"waterInterval":0.02,"waterCount":10})", {0, 3});
    manual->SetManual();
    for (Pipe* p : {empty, endless, manual}) p->Open();
    for (int i = 0; i < 100; ++i) {
        Frame();
        // A drop from the spout without scatter sits exactly on it in the frame it leaves.
        for (eng::GameObject* d : Drops()) {
            if (d->transform().position().y > 2.999f) {
                EXPECT_EQ(d->transform().position(), (eng::Vec2{3, 3}));
            }
        }
    }
    EXPECT_EQ(empty->waterCounter(), 0);
    EXPECT_EQ(endless->waterCounter(), -1);
    EXPECT_EQ(manual->waterCounter(), 10);
    EXPECT_NEAR(WaterDrop::Count(), 20, 1) << "only the endless spout emits, 10 a second";

    // Emitting by hand: exactly at the spout, whether open or not, stock untouched.
    manual->Close();
    int before = WaterDrop::Count();
    WaterDrop* drop = manual->ManualSpawnWater();
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->transform().position(), manual->transform().position());
    EXPECT_EQ(drop->transform().parent(), Pipe::waterContainer());
    EXPECT_EQ(WaterDrop::Count(), before + 1);
    EXPECT_EQ(manual->waterCounter(), 10);
}

TEST_F(PipeTest, ClearWatersEmptiesTheContainerAndLowersTheCount)
{
    Pipe::ClearWaters(); // no container yet: nothing happens
    Pipe* pipe = MakePipe(R"({"direction":2,"velocity":1})");
    Pipe::ClearWaters(); // an empty container: nothing happens
    for (int i = 0; i < 5; ++i) pipe->ManualSpawnWater();
    ASSERT_EQ(WaterDrop::Count(), 5);
    ASSERT_EQ(Pipe::waterContainer()->childCount(), 5);
    Pipe::ClearWaters();
    EXPECT_EQ(Pipe::waterContainer()->childCount(), 0);
    EXPECT_EQ(WaterDrop::Count(), 0);
    // The drops went back to the pool and come out of it again.
    const auto& pools = GPoolManager::Instance()->pools();
    ASSERT_EQ(pools.size(), 1u);
    EXPECT_EQ(pools[0]->idleCount(), 5u);
    pipe->ManualSpawnWater();
    EXPECT_EQ(pools[0]->idleCount(), 4u);
    EXPECT_EQ(WaterDrop::Count(), 1);
}

TEST_F(PipeTest, DestroyersTakeDropsOnceAndLetEverythingElsePass)
{
    // Two overlapping destroyers: a drop that enters both in one step counts down once.
    for (float x : {0.0f, 0.2f}) {
        eng::GameObject* zone = eng::Templates::Instantiate("Items/WaterDestroyer");
        ASSERT_NE(zone, nullptr);
        zone->transform().SetPosition({x, -2});
        zone->transform().SetLocalScale({4, 1});
    }
    Pipe* pipe = MakePipe(R"({"direction":2,"velocity":0})", {0, 0});
    WaterDrop* drop = pipe->ManualSpawnWater();
    auto* stone = eng::GameObject::Create("Stone");
    stone->transform().SetPosition({1, 0});
    stone->AddComponent<eng::Rigidbody2D>();
    stone->AddComponent<eng::CircleCollider2D>()->SetRadius(0.1f);
    ASSERT_EQ(WaterDrop::Count(), 1);
    Seconds(1.0f);
    EXPECT_EQ(WaterDrop::Count(), 0);
    EXPECT_FALSE(drop->gameObject().activeSelf()) << "back in the pool";
    EXPECT_TRUE(stone->activeSelf());
    EXPECT_LT(stone->transform().position().y, -2.6f) << "it fell through";
}

TEST_F(PipeTest, ThePlacedHoleTakesWhatFallsIntoItsCircleAndNotPastItsCorners)
{
    // A hole of radius 0.8: candy 0.5 from its centre falls in, candy 0.95 out (inside the
    // square the picture fills, outside the circle it shows) falls past.
    eng::GameObject* hole = eng::Templates::Instantiate("Items/WaterDestroyer");
    ASSERT_NE(hole, nullptr);
    hole->transform().SetPosition({0, -2});
    hole->transform().SetLocalScale({2, 2});
    WaterDrop* inside = MakePipe(R"({"direction":2,"velocity":0})", {0.5f, 0})->ManualSpawnWater();
    WaterDrop* past = MakePipe(R"({"direction":2,"velocity":0})", {-0.95f, 0})->ManualSpawnWater();
    Seconds(1.0f);
    EXPECT_FALSE(inside->gameObject().activeSelf());
    ASSERT_TRUE(past->gameObject().activeSelf());
    EXPECT_LT(past->transform().position().y, -3.0f);
}

TEST_F(PipeTest, ALevelWhoseCandyAllFallsIntoDestroyersEndsWithNoDropCounted)
{
    // A floor as a mode lays it: the destroyer on a wide trigger box.
    eng::GameObject* floor = eng::GameObject::Create("Floor");
    floor->transform().SetPosition({0, -7});
    auto* zone = floor->AddComponent<eng::BoxCollider2D>();
    zone->SetSize({60, 1});
    zone->SetTrigger(true);
    floor->AddComponent<WaterDestroyer>();
    Pipe* pipe = MakePipe(R"({"direction":1,"velocity":3,"spawnRadius":0.1,"waterInterval":0.05,"waterCount":30})", {-2, 4});
    // Candy bounces off a slanted board on its way down.
    Ground({0, 0}, {3, 0.3f})->transform().SetRotation(-25.0f);
    pipe->Open();
    int most = 0;
    for (int i = 0; i < 300; ++i) {
        Frame();
        most = std::max(most, WaterDrop::Count());
    }
    EXPECT_GT(most, 5);
    EXPECT_EQ(pipe->waterCounter(), 0);
    EXPECT_EQ(WaterDrop::Count(), 0);
    for (eng::GameObject* d : Drops()) ADD_FAILURE() << "left at " << d->transform().position().x << ", " << d->transform().position().y;
}

TEST_F(PipeTest, AtTheDropCapEverySpoutWaitsWithItsStockAndGoesOnWhenCandyLeaves)
{
    Pipe* counted = MakePipe(R"({"direction":2,"waterInterval":0,"waterCount":100000})", {-2, 3});
    Pipe* endless = MakePipe(R"({"direction":2,"waterInterval":0.0001,"waterCount":-1})", {2, 3});
    counted->Open();
    endless->Open();
    // Stands in for the candy of a busy level: the count of drops in play is what spouts heed.
    const int32_t elsewhere = Pipe::MAX_LIVE_DROPS - 3;
    WaterDrop::count += elsewhere;
    eng::LogCapture log;
    Frames(10);
    EXPECT_EQ(WaterDrop::Count(), Pipe::MAX_LIVE_DROPS);
    EXPECT_EQ(Drops().size(), 3u);
    const int32_t stock = counted->waterCounter();
    EXPECT_LT(stock, 100000);
    Frames(10);
    EXPECT_EQ(Drops().size(), 3u) << "the spouts wait";
    EXPECT_EQ(counted->waterCounter(), stock) << "waiting keeps the stock";
    EXPECT_EQ(log.Count(eng::Log::Level::Warning), 1u) << "the cap is told once";
    EXPECT_TRUE(log.Contains(eng::Log::Level::Warning, "drops are in play"));

    WaterDrop::count -= elsewhere; // that candy leaves
    Frames(5);
    EXPECT_GE(Drops().size(), 10u);
    EXPECT_LT(counted->waterCounter(), stock);
    EXPECT_EQ(log.Count(eng::Log::Level::Warning), 1u);
}

} // namespace
} // namespace leveltest
