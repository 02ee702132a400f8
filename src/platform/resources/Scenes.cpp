/*
 * Turns a scene name into a path under the scene folder, takes the compiled file from the scene
 * cache and builds its root objects in one Construct call. Build is the callback given to the
 * world: it logs a TemplateError and returns false instead of letting it out. ValidateAll goes
 * through the same build but collects the messages, so one broken scene does not stop the check of
 * the next.
 */
#include "platform/resources/Scenes.h"

#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TemplateBuilder.h"

namespace eng {

namespace {

const std::string kSceneFolder = "Scenes";

std::string ScenePath(const std::string& name) { return kSceneFolder + "/" + name; }

// Builds the scene's objects under `parent` (the active scene when null); throws TemplateError.
// False when there is no scene file.
bool BuildUnder(const std::string& name, Transform* parent)
{
    std::string error;
    auto file = templates::SceneCache().Get(ScenePath(name), error);
    if (!file) {
        // A null file with an empty error means there is no such scene; a null file with a message
        // means it exists but is broken.
        if (error.empty()) return false;
        throw TemplateError(error);
    }
    // BuildScene does not keep the file alive itself, so the local `file` must outlive this call,
    // deferred steps included.
    templates::Construct(parent, [&](templates::Instantiation& inst) { return inst.BuildScene(*file); });
    return true;
}

} // namespace

void Scenes::Install()
{
    World::Get().SetSceneBuilder([](const std::string& name) { return Build(name); });
}

bool Scenes::Build(const std::string& name)
{
    try {
        return BuildUnder(name, nullptr);
    } catch (const TemplateError& e) {
        Log::Error("scene \"", name, "\" could not be built: ", e.what());
        return false;
    }
}

bool Scenes::Exists(const std::string& name) { return Resources::Exists(ScenePath(name), Resources::kTemplateExtensions); }

std::vector<std::string> Scenes::ValidateAll()
{
    std::vector<std::string> errors;
    GameObject* holder = GameObject::Create("Scene validation");
    holder->SetActive(false); // nothing built under it wakes up
    for (const std::string& path : Resources::List(kSceneFolder, Resources::kTemplateExtensions, /*recursive=*/false)) {
        // Cuts the folder and its slash, 6 + 1 characters, because BuildUnder adds them again:
        // "Scenes/Main" gives "Main".
        std::string name = path.substr(kSceneFolder.size() + 1);
        try {
            BuildUnder(name, &holder->transform());
        } catch (const TemplateError& e) {
            errors.push_back(e.what());
        }
        while (holder->transform().childCount() > 0) World::Get().DestroyImmediate(&holder->transform().GetChild(0)->gameObject());
    }
    World::Get().DestroyImmediate(holder);
    return errors;
}

void Scenes::ClearCache() { templates::SceneCache().Clear(); }

} // namespace eng
