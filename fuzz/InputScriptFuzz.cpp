// An "--input" script as the game plays it: read, then played frame by frame through the input
// system into the drawing, so that its pointer positions reach the stroke tests in the physics
// world the way a player's finger does.
#include "FuzzSupport.h"

#include <string>

#include "drawing/DrawController.h"
#include "economy/PlayerData.h"
#include "level/LevelController.h"
#include "level/Metadata.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int MAX_FRAMES = 300;

struct DrawingScene {
    DrawingScene()
    {
        fuzzsupport::Init();
        fuzzsupport::OpenWorld(fuzzsupport::ShippedAssets());
        auto& world = eng::World::Get();
        world.AddSystem(&eng::InputSystem::Get());
        PlayerData::Load();
        auto* level = eng::GameObject::Create("LevelController")->AddComponent<LevelController>();
        auto* metadata = eng::GameObject::Create("Metadata")->AddComponent<Metadata>();
        metadata->data.ink = 1000.0f;
        level->OnItemSpawned(metadata);
        world.Frame(FRAME);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static DrawingScene scene;
    eng::ScriptedInput script;
    std::string error;
    if (!script.Load(std::string(fuzzsupport::Text(data, size)), error)) return 0;
    DrawController* draw = DrawController::Instance();
    draw->Initialize();
    auto& input = eng::InputSystem::Get();
    input.Play(std::move(script));
    auto& world = eng::World::Get();
    for (int i = 0; i < MAX_FRAMES; ++i) world.Frame(FRAME);
    input.Play(eng::ScriptedInput{});
    eng::Input::Reset();
    draw->TearDown();
    world.Frame(FRAME);
    return 0;
}
