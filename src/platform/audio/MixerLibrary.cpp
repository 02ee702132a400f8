/*
 * Opens SDL_mixer at run time and looks its functions up by name into one process-wide table. Load
 * has to succeed before Get is used. It fills a local table and publishes it only when every
 * lookup worked, so after a failure the next call tries again from the start. Once published, the
 * table is handed out without touching the library again.
 */
#include "platform/audio/MixerLibrary.h"

#include <SDL.h>

#include <cassert>

namespace eng::mixer {

namespace {

// The library's run-time name: the same for every SDL_mixer 2 release.
constexpr const char* kLibraryName = "libSDL2_mixer-2.0.so.0";

Api s_Api{};
bool s_Loaded = false;

template <class Fn>
bool Bind(void* library, Fn& fn, const char* name)
{
    // Fn is deduced from the table's field, so the untyped address takes the signature declared
    // for that function.
    fn = reinterpret_cast<Fn>(SDL_LoadFunction(library, name));
    return fn != nullptr;
}

} // namespace

const Api* Load()
{
    if (s_Loaded) return &s_Api;
    void* library = SDL_LoadObject(kLibraryName);
    if (!library) return nullptr;
    Api api{};
    // The chain stops at the first missing function, which leaves SDL_GetError() describing that
    // lookup.
    const bool all = Bind(library, api.Init, "Mix_Init") && Bind(library, api.Quit, "Mix_Quit") &&
                     Bind(library, api.OpenAudio, "Mix_OpenAudio") && Bind(library, api.CloseAudio, "Mix_CloseAudio") &&
                     Bind(library, api.QuerySpec, "Mix_QuerySpec") &&
                     Bind(library, api.AllocateChannels, "Mix_AllocateChannels") &&
                     Bind(library, api.ReserveChannels, "Mix_ReserveChannels") &&
                     Bind(library, api.GroupChannels, "Mix_GroupChannels") && Bind(library, api.Volume, "Mix_Volume") &&
                     Bind(library, api.VolumeMusic, "Mix_VolumeMusic") && Bind(library, api.Playing, "Mix_Playing") &&
                     Bind(library, api.PlayingMusic, "Mix_PlayingMusic") &&
                     Bind(library, api.PlayChannel, "Mix_PlayChannel") && Bind(library, api.PlayMusic, "Mix_PlayMusic") &&
                     Bind(library, api.HaltChannel, "Mix_HaltChannel") && Bind(library, api.HaltMusic, "Mix_HaltMusic") &&
                     Bind(library, api.LoadWAV, "Mix_LoadWAV") && Bind(library, api.LoadMUS, "Mix_LoadMUS") &&
                     Bind(library, api.FreeChunk, "Mix_FreeChunk") && Bind(library, api.FreeMusic, "Mix_FreeMusic");
    if (!all) {
        SDL_UnloadObject(library);
        return nullptr;
    }
    // Kept loaded to the end of the process: samples and streams made by it may outlive a device.
    s_Api = api;
    s_Loaded = true;
    return &s_Api;
}

const Api& Get()
{
    // Until Load succeeds, every pointer in the table is null. The assert checks this only in
    // builds without NDEBUG, so the order of calls is the caller's duty.
    assert(s_Loaded && "SDL_mixer is used before a sound device was opened");
    return s_Api;
}

} // namespace eng::mixer
