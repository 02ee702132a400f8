/*
 * Small helpers for game code: delayed callbacks, picture loading, first-launch flags and a stream
 * over a string. The delayed calls run as routines on one host component, which is found or
 * created when needed and kept across scene loads. First-launch flags live in the stored settings
 * through DataHelper.
 */
#include "services/MonoHelper.h"

#include <SDL_image.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Routine.h"
#include "platform/core/World.h"
#include "platform/gfx/SdlLibraries.h"
#include "platform/log/Log.h"
#include "services/DataHelper.h"

INKFROG_REGISTER_COMPONENT(MonoHelperRoutines)

namespace {

// The callback is taken by value so that it lives in the routine's own frame; a reference would be
// dead by the time the wait ends.
eng::Routine AfterSeconds(float seconds, bool realTime, std::function<void()> callback)
{
    if (realTime) co_await eng::WaitRealSeconds(seconds);
    else co_await eng::WaitSeconds(seconds);
    if (callback) callback();
}

eng::Routine AfterFrames(int frames, std::function<void()> callback)
{
    // With 0 or fewer frames there is no wait and the callback runs straight away.
    for (int i = 0; i < frames; ++i) co_await eng::WaitNextFrame();
    if (callback) callback();
}

} // namespace

MonoHelperRoutines& MonoHelperRoutines::Host()
{
    static eng::Ref<MonoHelperRoutines> host;
    MonoHelperRoutines* found = host.Get();
    // Tries the remembered host, then one already in the world, and creates one only when both
    // fail, so a destroyed host is replaced.
    if (!found || found->isDestroyed()) found = eng::World::Get().FindObjectOfType<MonoHelperRoutines>();
    if (!found) {
        eng::GameObject* o = eng::GameObject::Create(kTypeName);
        found = o->AddComponent<MonoHelperRoutines>();
        eng::World::Get().DontDestroyOnLoad(o);
    }
    host = found;
    return *found;
}

std::optional<eng::Image> MonoHelper::LoadPNG(const std::string& filePath)
{
    std::ifstream in(filePath, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    eng::sdl::EnsureImageLoaders();
    // SDL reads straight from `bytes` without copying, so the vector must outlive the load.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    // The 1 makes IMG_Load_RW close `rw` itself, on failure too.
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!surface) {
        eng::Log::Error("MonoHelper: ", filePath, " is not a PNG or JPEG picture");
        return std::nullopt;
    }
    std::optional<eng::Image> image = eng::Image::FromSurface(surface);
    SDL_FreeSurface(surface);
    return image;
}

// The default of 1 makes a name that was never stored count as a first launch;
// SetIsFirstLaunchDone stores 0 under the same key.
bool MonoHelper::IsFirstLaunch(const std::string& name) { return DataHelper::GetInt(name + FIRST_LAUNCH_SUFFIX, 1) == 1; }
void MonoHelper::SetIsFirstLaunchDone(const std::string& name) { DataHelper::SetInt(name + FIRST_LAUNCH_SUFFIX, 0); }

void MonoHelper::DoSomeThing(float seconds, std::function<void()> callback)
{
    MonoHelperRoutines::Host().StartRoutine(AfterSeconds(seconds, false, std::move(callback)));
}

void MonoHelper::DoSomeThingRealtime(float seconds, std::function<void()> callback)
{
    MonoHelperRoutines::Host().StartRoutine(AfterSeconds(seconds, true, std::move(callback)));
}

void MonoHelper::DoSomeThingAfterFrame(int frameWait, std::function<void()> callback)
{
    MonoHelperRoutines::Host().StartRoutine(AfterFrames(frameWait, std::move(callback)));
}

std::unique_ptr<std::istream> MonoHelper::GenerateStreamFromString(const std::string& s)
{
    // The stream keeps its own copy of the text, so `s` may go away before it is read.
    return std::make_unique<std::istringstream>(s);
}
