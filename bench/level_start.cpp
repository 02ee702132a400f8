// Starting a main level and tearing it down again, as every attempt and every retry does: the
// mode template is instantiated, the level file read, its items spawned (and given their first
// frame), then the mode is destroyed with its items. Run on the largest of the shipped levels
// (chosen by file size); the goal is at most 20 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "drawing/DrawController.h"
#include "economy/PlayerData.h"
#include "level/LevelController.h"
#include "modes/GameController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Template.h"
#include "platform/storage/Prefs.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
const std::filesystem::path ASSETS = INKFROG_SOURCE_DIR "/assets";

int LargestMainLevel()
{
    int best = 1;
    std::uintmax_t bestSize = 0;
    for (int level = 1; std::filesystem::exists(ASSETS / "Levels/Main" / ("level_" + std::to_string(level))); ++level) {
        std::uintmax_t size = std::filesystem::file_size(ASSETS / "Levels/Main" / ("level_" + std::to_string(level)));
        if (size > bestSize) best = level, bestSize = size;
    }
    return best;
}

class GameScene {
public:
    GameScene()
    {
        auto data = std::filesystem::temp_directory_path() / "inkfrog-bench-level-start";
        std::filesystem::create_directories(data);
        eng::Log::SetStderrEnabled(false);
        eng::Prefs::OpenShared(data);
        eng::Resources::SetRoot(ASSETS);
        auto& world = eng::World::Get();
        world.Reset();
        eng::Physics2D::Install();
        eng::Random::InitState(7);
        PlayerData::Load();
        eng::GameObject* cam = eng::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<eng::Camera>()->SetOrthographicSize(8.9f);
        controller = eng::GameObject::Create("GameController")->AddComponent<GameController>();
        world.Frame(FRAME);
    }
    ~GameScene()
    {
        eng::World::Get().Reset();
        eng::Physics2D::Uninstall();
        PlayerData::ResetForTests();
        eng::Prefs::CloseShared();
    }
    GameController* controller = nullptr;
};

void BM_StartAndTearDownLevel(benchmark::State& state)
{
    GameScene scene;
    const int level = LargestMainLevel();
    auto& world = eng::World::Get();
    size_t items = 0;
    for (auto _ : state) {
        scene.controller->StartGame("Main", level, false);
        world.Frame(FRAME); // the items' first frame: sizes, pins, spout directions
        items = scene.controller->gameMode() ? scene.controller->gameMode()->levelTransform()->childCount() : 0;
        scene.controller->TearDown();
        world.Frame(FRAME); // the mode and its items go
    }
    state.counters["level"] = double(level);
    state.counters["items"] = double(items);
}
BENCHMARK(BM_StartAndTearDownLevel)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
