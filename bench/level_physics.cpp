// One frame of a level with three spouts pouring into three frogs: the spouts, the drops, the
// frogs' mouth checks, the destroyers under the field and the physics step. The spouts never run
// dry and the floor takes the candy that spills, so the frame measured is the steady state of a
// busy level (the "drops" counter says how many are in play, as it varies from run to run).
//
// BM_Pour/N: the same level with a closed floor and walls, the spouts pouring N drops in all;
// the frames measured are the ones right after the last drop came out, while the pile is still
// moving. The step time should grow about as the number of drops does (each doubling at most
// about 2.3 times the time), and 2000 drops step in under 8 ms.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <filesystem>
#include <string>

#include "SideBySide.h"
#include "economy/PlayerData.h"
#include "level/LevelController.h"
#include "level/Pipe.h"
#include "level/WaterDrop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Template.h"
#include "platform/storage/Prefs.h"
#include "plain/PlainPour.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

const char* LEVEL =
    R"(Pipe|-3 5 0 1 1|{"direction":2,"velocity":1.0,"spawnRadius":0.1,"waterInterval":0.05,"waterCount":-1})"
    R"(|Pipe|0 5 0 1 1|{"direction":2,"velocity":1.0,"spawnRadius":0.1,"waterInterval":0.05,"waterCount":-1})"
    R"(|Pipe|3 5 0 1 1|{"direction":2,"velocity":1.0,"spawnRadius":0.1,"waterInterval":0.05,"waterCount":-1})"
    R"(|Glass|-3 -3 0 1 1|{}|Glass|0 -3 0 1 1|{}|Glass|3 -3 0 1 1|{})";

void Board(eng::Vec2 at, eng::Vec2 size)
{
    auto* o = eng::GameObject::Create("Board");
    o->transform().SetPosition(at);
    o->AddComponent<eng::BoxCollider2D>()->SetSize(size);
}

std::string PouringLevel(int dropsPerSpout)
{
    std::string level;
    for (const char* x : {"-3", "0", "3"}) {
        if (!level.empty()) level += "|";
        level += std::string("Pipe|") + x + R"( 5 0 1 1|{"direction":2,"velocity":1.0,"spawnRadius":0.1,"waterInterval":0.02,"waterCount":)" +
                 std::to_string(dropsPerSpout) + "}";
    }
    return level + R"(|Glass|-3 -3 0 1 1|{}|Glass|0 -3 0 1 1|{}|Glass|3 -3 0 1 1|{})";
}

class BusyLevel {
public:
    // dropsPerSpout < 0: the spouts never run dry and the floor takes the spill; otherwise a
    // closed box keeps every drop.
    explicit BusyLevel(int dropsPerSpout = -1)
    {
        auto data = std::filesystem::temp_directory_path() / "inkfrog-bench-level";
        std::filesystem::create_directories(data);
        eng::Log::SetStderrEnabled(false);
        eng::Prefs::OpenShared(data);
        eng::Resources::SetRoot(INKFROG_SOURCE_DIR "/assets");
        auto& world = eng::World::Get();
        world.Reset();
        eng::Physics2D::Install();
        eng::Random::InitState(7);
        PlayerData::Load();
        world.SetSceneBuilder([](const std::string&) { return true; });
        world.LoadScene(LevelController::DESIGN_SCENE);
        world.Frame(FRAME);
        for (float x : {-3.0f, 0.0f, 3.0f}) Board({x, -4.0f}, {2.4f, 0.4f});
        if (dropsPerSpout < 0) {
            eng::GameObject* floor = eng::Templates::Instantiate("Items/WaterDestroyer");
            floor->transform().SetPosition({0, -9});
            floor->transform().SetLocalScale({40, 1});
        } else {
            Board({0, -8.8f}, {10.4f, 0.4f});
            Board({-5.0f, 0}, {0.4f, 17.8f});
            Board({5.0f, 0}, {0.4f, 17.8f});
        }
        auto* controller = eng::GameObject::Create("LevelController")->AddComponent<LevelController>();
        controller->Deserialize(dropsPerSpout < 0 ? std::string(LEVEL) : PouringLevel(dropsPerSpout));
        world.Frame(FRAME);
        for (Pipe* p : controller->gameObject().GetComponentsInChildren<Pipe>()) p->Open();
        if (dropsPerSpout < 0) {
            for (int i = 0; i < 600; ++i) world.Frame(FRAME); // ten seconds: mouths full, candy spilling
            return;
        }
        for (int i = 0; i < 60 * 120 && WaterDrop::Count() < 3 * dropsPerSpout; ++i) world.Frame(FRAME);
    }
    ~BusyLevel()
    {
        eng::World::Get().Reset();
        eng::Physics2D::Uninstall();
        PlayerData::ResetForTests();
        eng::Prefs::CloseShared();
    }
};

void BM_BusyLevelFrame(benchmark::State& state)
{
    BusyLevel level;
    auto& world = eng::World::Get();
    for (auto _ : state) world.Frame(FRAME);
    state.counters["drops"] = double(WaterDrop::Count());
}
BENCHMARK(BM_BusyLevelFrame)->Unit(benchmark::kMicrosecond);

// What one frame holds: drops, contacts (every pair whose boxes overlap) and the touching ones
// among them, dynamic bodies awake, and Box2D steps per frame. Looked at once, after the timed
// frames: walking every contact in between would push the pile out of the caches it is timed in.
void CountPour(benchmark::State& state)
{
    b2World& w = eng::Physics2D::Get().world();
    int contacts = 0, touching = 0, awake = 0;
    for (b2Contact* c = w.GetContactList(); c; c = c->GetNext()) {
        ++contacts;
        if (c->IsTouching()) ++touching;
    }
    for (b2Body* b = w.GetBodyList(); b; b = b->GetNext())
        if (b->IsAwake() && b->GetType() == b2_dynamicBody) ++awake;
    state.counters["drops"] = double(WaterDrop::Count());
    state.counters["contacts"] = contacts;
    state.counters["touching"] = touching;
    state.counters["awake"] = awake;
}

// The second argument: 0 runs Box2D's continuous pass on every step (the game's default until
// the engine's own sweep took over candy), 1 leaves fast candy to the engine's sweep and runs
// Box2D's pass only when another body needs it (Physics2D::sweepRoundBodiesOnly, the default).
// Medians of 3 on the shared build machine, 250/500/1000/2000 drops: Box2D's pass on every step
// 0.59/1.37/2.81/5.58 ms, the sweep 0.51/0.95/1.97/5.03 ms. At 2000 the pile's 20 000 contacts
// (about ten per drop, a fifth of them touching) no longer fit the caches and the time swings
// with the machine's load (5 to 13 ms).
void BM_Pour(benchmark::State& state)
{
    const bool sweepDefault = eng::Physics2D::sweepRoundBodiesOnly;
    eng::Physics2D::sweepRoundBodiesOnly = state.range(1) != 0;
    BusyLevel level(int(state.range(0)) / 3);
    auto& world = eng::World::Get();
    const int substeps = eng::Physics2D::Get().substepCount();
    for (auto _ : state) world.Frame(FRAME);
    state.counters["steps"] = double(eng::Physics2D::Get().substepCount() - substeps) / double(state.iterations());
    CountPour(state);
    eng::Physics2D::sweepRoundBodiesOnly = sweepDefault;
}
BENCHMARK(BM_Pour)->ArgsProduct({{250, 500, 1000, 2000}, {0, 1}})->Iterations(120)->Unit(benchmark::kMillisecond);

// BM_PourSideBySide/N: the game's pour (as BM_Pour/N/1, the game's default) beside the same pour
// written with Box2D alone (bench/plain/PlainPour.h: the same box, boards, frogs and mouth zones,
// the same drops from the same spouts, the same 50 Hz step and iterations, Box2D's own continuous
// pass and sleeping; no game objects, no write-back, no collision events, no sweep). Both pour
// their N drops first, then the same 120 frames right after the last drop are timed, in
// alternating batches of ten so both see the same machine. "engine_us_per_frame" and
// "plain_us_per_frame" are one 60 Hz frame (five frames in six hold one 20 ms physics step, the
// sixth none); "drops" and "plain_drops" say how many each side holds, and the contacts, touching
// and awake counters of each side show whether the two piles are alike.
// Medians of 3 on the shared build machine, 249/498/999/1998 drops on both sides, engine/plain in
// ms per frame: 0.42/0.38 (1.10x), 0.92/0.96 (0.97x), 2.07/2.20 (0.96x), 3.96/4.35 (0.89x). Plain
// Box2D grows 2.5x, 2.3x, 2.0x per doubling, the engine 2.2x, 2.2x, 1.9x: the growth is Box2D's
// (more touching contacts per drop in a deeper pile), and above 500 drops the engine is ahead
// because its sweep stands in for Box2D's continuous pass, which the plain side keeps on.
void BM_PourSideBySide(benchmark::State& state)
{
    const int dropsPerSpout = int(state.range(0)) / 3;
    BusyLevel level(dropsPerSpout);
    plainpour::Pour plain(INKFROG_SOURCE_DIR "/assets", dropsPerSpout);
    plain.PourAll();
    auto& world = eng::World::Get();
    MeasureSideBySide(state, 10, [&] { world.Frame(FRAME); }, [&] { plain.Frame(); });
    CountPour(state);
    const plainpour::Pour::Census census = plain.Count();
    state.counters["plain_drops"] = double(plain.drops());
    state.counters["plain_contacts"] = census.contacts;
    state.counters["plain_touching"] = census.touching;
    state.counters["plain_awake"] = census.awake;
    state.counters["plain_smiling"] = double(plain.smilingFrogs());
}
BENCHMARK(BM_PourSideBySide)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Iterations(12)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
