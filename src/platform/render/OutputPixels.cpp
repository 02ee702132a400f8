#include "platform/render/OutputPixels.h"

#include "platform/gfx/Display.h"
#include "platform/render/Graphics.h"

namespace eng {

bool OutputPixels::Open(SDL_Renderer* renderer, OutputPixels& out)
{
    Display* display = Graphics::display();
    if (!s_Enabled || renderer == nullptr || display == nullptr || display->Renderer() != renderer) return false;
    if (SDL_GetRenderTarget(renderer) != nullptr) return false;
    float sx = 1.0f, sy = 1.0f;
    SDL_RenderGetScale(renderer, &sx, &sy);
    if (sx != 1.0f || sy != 1.0f) return false;
    SDL_Surface* surface = display->SoftwareSurface();
    if (surface == nullptr || surface->pixels == nullptr || SDL_MUSTLOCK(surface)) return false;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888 && surface->format->format != SDL_PIXELFORMAT_RGB888) return false;
    // What SDL holds back for one batch must land before the engine's own pixels do.
    if (SDL_RenderFlush(renderer) != 0) return false;

    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer, &viewport);
    const SDL_Rect whole{0, 0, surface->w, surface->h};
    SDL_Rect shown{};
    if (!SDL_IntersectRect(&viewport, &whole, &shown)) shown = SDL_Rect{0, 0, 0, 0};
    out.pixels = static_cast<uint32_t*>(surface->pixels);
    out.pitch = surface->pitch / 4;
    out.origin = SDL_Point{viewport.x, viewport.y};
    out.area = SDL_Rect{shown.x - viewport.x, shown.y - viewport.y, shown.w, shown.h};
    if (SDL_RenderIsClipEnabled(renderer)) {
        SDL_Rect clip{};
        SDL_RenderGetClipRect(renderer, &clip);
        if (!SDL_IntersectRect(&out.area, &clip, &out.area)) out.area = SDL_Rect{0, 0, 0, 0};
    }
    return true;
}

void BlendPremultipliedRow(uint32_t* dst, const uint32_t* src, int count)
{
    // Branch-free, so the compiler blends several pixels per instruction.
    for (int i = 0; i < count; ++i) dst[i] = BlendPremultiplied(dst[i], src[i]);
}

} // namespace eng
