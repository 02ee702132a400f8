// A template ("Items/{0}" and the like) as the game makes objects from it: parsed, instantiated
// with whatever components and fields it names, given two frames of life, destroyed.
#include "FuzzSupport.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/resources/Template.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr const char* TEMPLATE = "Items/FuzzedTemplate";

struct Scene {
    Scene()
    {
        fuzzsupport::Init();
        const std::filesystem::path assets = fuzzsupport::OwnAssets();
        file = assets / "Items/FuzzedTemplate.json";
        fuzzsupport::OpenWorld(assets);
    }
    std::filesystem::path file;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Scene scene;
    fuzzsupport::WriteFile(scene.file, fuzzsupport::Text(data, size));
    eng::Templates::ClearCache();
    auto& world = eng::World::Get();
    if (eng::GameObject* object = eng::Templates::Instantiate(TEMPLATE)) {
        world.Frame(FRAME);
        world.Frame(FRAME);
        eng::Destroy(object);
    }
    world.Frame(FRAME);
    return 0;
}
