// The plain side of bench_startup: a small program on SDL2 alone that opens SDL's video, a
// software renderer over a 540x960 surface, loads one picture and renders one label, draws the
// same 50 sprites and the label, says "first-frame", draws five more frames and reports its
// memory high-water mark. Usage: startup_plain PICTURE FONT (an empty FONT draws no label).
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <string>

#include "ChildReport.h"

namespace {

constexpr int EXTRA_FRAMES = 5;
constexpr int SPRITES = 50;

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: startup_plain PICTURE FONT\n");
        return 2;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
    IMG_Init(IMG_INIT_PNG);
    TTF_Init();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_Surface* picture = IMG_Load(argv[1]);
    SDL_Texture* texture = picture ? SDL_CreateTextureFromSurface(renderer, picture) : nullptr;
    TTF_Font* font = argv[2][0] != '\0' ? TTF_OpenFont(argv[2], 27) : nullptr;
    SDL_Surface* label = font ? TTF_RenderUTF8_Blended(font, "Level 1", SDL_Color{255, 255, 255, 255}) : nullptr;
    SDL_Texture* labelTexture = label ? SDL_CreateTextureFromSurface(renderer, label) : nullptr;

    auto draw = [&] {
        SDL_SetRenderDrawColor(renderer, 0x31, 0x4D, 0x79, 0xFF);
        SDL_RenderClear(renderer);
        for (int i = 0; i < SPRITES && texture; ++i) {
            SDL_FRect dst{30.0f + 48.0f * float(i % 10), 300.0f + 48.0f * float(i / 10), 40.0f, 40.0f};
            SDL_RenderCopyF(renderer, texture, nullptr, &dst);
        }
        if (labelTexture) {
            SDL_FRect dst{200, 460, float(label->w), float(label->h)};
            SDL_RenderCopyF(renderer, labelTexture, nullptr, &dst);
        }
        SDL_RenderPresent(renderer);
    };
    draw();
    startupchild::Say("first-frame");
    for (int i = 0; i < EXTRA_FRAMES; ++i) draw();
    startupchild::Say("hwm " + std::to_string(startupchild::PeakRssKb()));
    return 0;
}

