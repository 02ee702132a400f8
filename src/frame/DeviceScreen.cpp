/*
 * Answers screen questions from SDL, the environment and the graphics output.
 */
#include "frame/DeviceScreen.h"

#include <cstdlib>

#include <SDL.h>

#include "platform/render/Graphics.h"

void DeviceScreen::KeepAwake()
{
    // Does nothing before SDL's video subsystem is up.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_DisableScreenSaver();
}

std::string DeviceScreen::DeviceModel()
{
    const char* model = std::getenv("INKFROG_DEVICE_MODEL");
    // A variable set to empty counts as unset.
    return model && *model ? model : "Desktop";
}

int DeviceScreen::Width() { return eng::Graphics::outputSize().width; }
int DeviceScreen::Height() { return eng::Graphics::outputSize().height; }
