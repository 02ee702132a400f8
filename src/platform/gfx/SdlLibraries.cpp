/*
 * Starts and stops the SDL libraries, logging start-up failures so that callers need only check
 * the result.
 */
#include "platform/gfx/SdlLibraries.h"

#include "platform/gfx/GfxLog.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdlib>

namespace eng::sdl {

bool AcquireVideo(bool headless)
{
    // The hint counts only when video starts, so it is skipped once video is running, and a driver
    // set in the environment wins.
    if (headless && SDL_WasInit(SDL_INIT_VIDEO) == 0 && std::getenv("SDL_VIDEODRIVER") == nullptr)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        gfxlog::Error("SDL video could not start: ", SDL_GetError());
        return false;
    }
    return true;
}

void ReleaseVideo()
{
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void EnsureImageLoaders()
{
    // The static runs the lambda once, even with several threads, so a failure is logged once and
    // not retried.
    static const bool ready = [] {
        if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
            gfxlog::Warning("SDL_image reports no PNG support: ", IMG_GetError());
        return true;
    }();
    (void)ready;
}

bool AcquireFonts()
{
    if (TTF_Init() != 0) {
        gfxlog::Error("SDL_ttf could not start: ", TTF_GetError());
        return false;
    }
    return true;
}

void ReleaseFonts()
{
    TTF_Quit();
}

} // namespace eng::sdl
