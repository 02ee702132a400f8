// A level file as the game plays it: read, every item spawned under the main mode, a few frames,
// the simulation started (sleepers wake, spouts open) and a second of play, then torn down. The
// reader alone would miss what only goes wrong once the bodies move.
#include "FuzzSupport.h"

#include "economy/PlayerData.h"
#include "modes/GameController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int LEVEL = 2; // level 1 would start the tutorial hand
constexpr int FRAMES_BEFORE_SIMULATION = 5;
constexpr int FRAMES_OF_SIMULATION = 60;

struct GameScene {
    GameScene()
    {
        fuzzsupport::Init();
        const std::filesystem::path assets = fuzzsupport::OwnAssets();
        levelFile = assets / "Levels/Main" / ("level_" + std::to_string(LEVEL));
        fuzzsupport::OpenWorld(assets);
        eng::Random::InitState(7);
        PlayerData::Load();
        controller = eng::GameObject::Create("GameController")->AddComponent<GameController>();
        eng::World::Get().Frame(FRAME);
    }
    std::filesystem::path levelFile;
    GameController* controller = nullptr;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static GameScene scene;
    auto& world = eng::World::Get();
    fuzzsupport::WriteFile(scene.levelFile, fuzzsupport::Text(data, size));
    eng::Random::InitState(7);
    scene.controller->StartGame("Main", LEVEL, false);
    for (int i = 0; i < FRAMES_BEFORE_SIMULATION; ++i) world.Frame(FRAME);
    scene.controller->StartSimulation();
    for (int i = 0; i < FRAMES_OF_SIMULATION && !scene.controller->isFinished(); ++i) {
        world.Frame(FRAME);
        scene.controller->Tick();
    }
    scene.controller->TearDown();
    world.Frame(FRAME); // what the attempt destroyed goes at the end of the frame
    return 0;
}
