// The endless challenges over a long run, headless with the real mode templates and levels.
//
// BM_CatchThemAllTenMinutes: ten minutes of game time of Catch Them All at its fastest spawn rate (a
// drop every ten frames from a spout picked at random; the bench drops them itself, so that a miss,
// which ends a real run, does not slow the rain) with the leaf always put under the next drop.
// Counters: the mean frame time of the first and of the last minute, the resident memory at the
// end of each, how many different drop objects the whole run used (pooled drops are reused, so this
// stays near the number in flight at once), and the catches. INKFROG_BENCH_VERBOSE=1 prints every
// minute; INKFROG_BENCH_MINUTES=N measures N minutes instead of ten.
//
// BM_FlipJumpFrame / BM_MainLevelFrame: one frame of a Flip jump (the frog in the air, the physics
// allowed its larger moves) next to one frame of a main level pouring candy.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "drawing/DrawController.h"
#include "economy/PlayerData.h"
#include "level/Glass.h"
#include "level/Pipe.h"
#include "level/WaterDrop.h"
#include "level/props/DragableLeaf.h"
#include "modes/CatchThemAll.h"
#include "modes/Flip.h"
#include "modes/GameController.h"
#include "platform/core/FrameSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/resources/Resources.h"
#include "platform/storage/Prefs.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int FRAMES_PER_MINUTE = 3600;

long RssKb()
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// Runs the tweens once per frame, as the application does (the flying coins move by them).
class TweenStep : public eng::FrameSystem {
public:
    int Order() const override { return 50; }
    void AfterLateUpdate() override { eng::Tweens::Update(eng::Time::deltaTime, eng::Time::unscaledDeltaTime); }
};

// A headless game scene with the game controller, as the game screen drives it.
class Scene {
public:
    Scene()
    {
        auto data = std::filesystem::temp_directory_path() / "inkfrog-bench-endless";
        std::filesystem::create_directories(data);
        eng::Log::SetStderrEnabled(false);
        eng::Prefs::OpenShared(data);
        eng::Resources::SetRoot(INKFROG_SOURCE_DIR "/assets");
        eng::World::Get().Reset();
        eng::Physics2D::Install();
        eng::World::Get().AddSystem(&tweens);
        eng::Random::InitState(11);
        PlayerData::Load();
        eng::GameObject* cam = eng::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<eng::Camera>()->SetOrthographicSize(8.9f);
        controller = eng::GameObject::Create("GameController")->AddComponent<GameController>();
    }
    ~Scene()
    {
        controller->TearDown();
        eng::World::Get().RemoveSystem(&tweens);
        eng::World::Get().Reset();
        eng::Tweens::KillAll();
        eng::Physics2D::Uninstall();
        PlayerData::ResetForTests();
        eng::Prefs::CloseShared();
    }
    void Frame()
    {
        eng::World::Get().Frame(FRAME);
        controller->Tick();
    }
    GameController* controller = nullptr;
    TweenStep tweens;
};

// The leaf put under the drop that arrives next (the bench plays perfectly; autoplay drags).
void FollowNextDrop(CatchThemAll& mode)
{
    DragableLeaf* leaf = mode.leaf();
    const eng::Transform* container = Pipe::waterContainer();
    if (!leaf || !container) return;
    const float catcherY = leaf->catchThemAllCollider->transform().position().y;
    const eng::Transform* next = nullptr;
    for (const eng::Transform* drop : container->children())
        if (drop->position().y > catcherY - 0.1f && (!next || drop->position().y < next->position().y)) next = drop;
    if (next) leaf->transform().SetPosition({next->position().x, leaf->transform().position().y});
}

void BM_CatchThemAllTenMinutes(benchmark::State& state)
{
    for (auto _ : state) {
        Scene scene;
        scene.controller->StartGame("Catch Them All", 1, false);
        scene.Frame();
        auto* mode = dynamic_cast<CatchThemAll*>(scene.controller->gameMode());
        std::set<const void*> dropObjects;
        long frame = 0;
        auto step = [&] {
            if (++frame % CatchThemAll::MIN_TICK_TO_SPAWN == 0) {
                const auto& pipes = mode->pipes();
                if (Pipe* pipe = pipes[size_t(eng::Random::Range(0, int(pipes.size())))].Get()) pipe->ManualSpawnWater();
            }
            FollowNextDrop(*mode);
            scene.Frame();
            if (const eng::Transform* c = Pipe::waterContainer())
                for (const eng::Transform* d : c->children()) dropObjects.insert(d);
        };
        // A minute to warm up: the pools fill to what the rain needs.
        for (int f = 0; f < FRAMES_PER_MINUTE; ++f) step();
        const int caughtBefore = mode->Score();
        double firstMinute = 0.0, lastMinute = 0.0;
        long rssFirst = 0;
        size_t warmDrops = dropObjects.size();
        const int minutes = std::getenv("INKFROG_BENCH_MINUTES") ? std::atoi(std::getenv("INKFROG_BENCH_MINUTES")) : 10;
        for (int minute = 0; minute < minutes; ++minute) {
            const auto t0 = std::chrono::steady_clock::now();
            for (int f = 0; f < FRAMES_PER_MINUTE; ++f) step();
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / FRAMES_PER_MINUTE;
            if (minute == 0) {
                firstMinute = ms;
                rssFirst = RssKb();
            }
            lastMinute = ms;
            if (std::getenv("INKFROG_BENCH_VERBOSE")) std::fprintf(stderr, "minute %d: %.3f ms a frame, %zu drops in play, %zu objects\n", minute + 1, ms, Pipe::waterContainer() ? Pipe::waterContainer()->children().size() : 0, eng::World::Get().objectCount());
        }
        state.counters["first_minute_ms"] = firstMinute;
        state.counters["last_minute_ms"] = lastMinute;
        state.counters["rss_first_minute_kb"] = double(rssFirst);
        state.counters["rss_last_minute_kb"] = double(RssKb());
        state.counters["drop_objects_warm"] = double(warmDrops);
        state.counters["drop_objects_end"] = double(dropObjects.size());
        state.counters["catches"] = mode->Score() - caughtBefore;
    }
}
BENCHMARK(BM_CatchThemAllTenMinutes)->Iterations(1)->Unit(benchmark::kSecond);

void BM_FlipJumpFrame(benchmark::State& state)
{
    Scene scene;
    scene.controller->StartGame("Flip", 1, false);
    for (int i = 0; i < 120; ++i) scene.Frame();
    auto* flip = dynamic_cast<Flip*>(scene.controller->gameMode());
    eng::Rigidbody2D* body = flip->glass()->body();
    int frame = 0;
    for (auto _ : state) {
        // A new strong jump whenever the last one is over (about a second and a half).
        if (frame++ % 90 == 0) {
            body->SetVelocity({0.0f, 0.0f});
            body->SetPosition(flip->startPosition());
            body->SetRotation(0.0f);
            body->AddImpulse({0.0f, 12.0f});
            body->AddTorque(4.0f, eng::ForceMode2D::Impulse);
        }
        scene.Frame();
    }
}
BENCHMARK(BM_FlipJumpFrame)->Unit(benchmark::kMicrosecond);

void BM_MainLevelFrame(benchmark::State& state)
{
    Scene scene;
    scene.controller->StartGame("Main", 5, false);
    scene.controller->StartSimulation();
    for (int i = 0; i < 60; ++i) scene.Frame();
    for (auto _ : state) {
        scene.Frame();
        state.counters["drops"] = WaterDrop::Count();
    }
}
BENCHMARK(BM_MainLevelFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
