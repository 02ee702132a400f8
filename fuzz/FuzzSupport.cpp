/*
 * Keeps one scratch folder per process in a function-local static, made on first use and removed
 * during static destruction. The asset copy and the stored settings both live under it. Init has
 * to run before SDL starts video or audio, because it picks the drivers through the environment;
 * OpenWorld then builds the world on top.
 */
#include "FuzzSupport.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <system_error>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/resources/Resources.h"
#include "platform/storage/Prefs.h"

#ifndef INKFROG_SOURCE_DIR
#error "the fuzz harnesses need INKFROG_SOURCE_DIR to find the shipped assets"
#endif

namespace fuzzsupport {
namespace {

std::filesystem::path MakeScratch()
{
    // Two random numbers in the name keep harnesses running at the same time apart.
    std::random_device rd;
    auto path = std::filesystem::temp_directory_path() / ("inkfrog-fuzz-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(path);
    return path;
}

struct ScratchFolder {
    std::filesystem::path path = MakeScratch();
    ~ScratchFolder()
    {
        // The error code overload keeps a failed removal from throwing out of a destructor, which
        // would end the process.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

ScratchFolder& Folder()
{
    static ScratchFolder folder;
    return folder;
}

} // namespace

void Init()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Broken input is reported in the log; millions of lines of it would only slow the run.
    if (!std::getenv("INKFROG_FUZZ_LOG")) eng::Log::SetStderrEnabled(false);
    Folder();
}

const std::filesystem::path& Scratch() { return Folder().path; }

std::filesystem::path OwnAssets()
{
    // A copy, not links: the resource loader refuses paths that lead outside its root.
    const std::filesystem::path root = Scratch() / "assets";
    // Copied only once, so later calls return the same folder with the harness's own file still in
    // it.
    if (!std::filesystem::exists(root)) std::filesystem::copy(ShippedAssets(), root, std::filesystem::copy_options::recursive);
    return root;
}

std::filesystem::path ShippedAssets() { return std::filesystem::path(INKFROG_SOURCE_DIR) / "assets"; }

void OpenWorld(const std::filesystem::path& assets)
{
    const std::filesystem::path data = Scratch() / "data";
    std::filesystem::create_directories(data);
    eng::Prefs::OpenShared(data);
    eng::Resources::SetRoot(assets);
    eng::World::Get().Reset();
    eng::Physics2D::Install();
    eng::GameObject* camera = eng::GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<eng::Camera>()->SetOrthographicSize(8.9f);
}

void WriteFile(const std::filesystem::path& file, std::string_view bytes)
{
    // Truncating matters when a short input follows a longer one, whose tail would otherwise
    // remain.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

} // namespace fuzzsupport
