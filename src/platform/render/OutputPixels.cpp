#include "platform/render/OutputPixels.h"

#include "platform/gfx/Display.h"
#include "platform/render/Graphics.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {

bool OutputPixels::Open(SDL_Renderer* renderer, OutputPixels& out)
{
    Display* display = Graphics::display();
    if (!s_Enabled || renderer == nullptr || display == nullptr || display->Renderer() != renderer) return false;
    if (SDL_GetRenderTarget(renderer) != nullptr) return false;
    float sx = 1.0f, sy = 1.0f;
    SDL_RenderGetScale(renderer, &sx, &sy);
    if (sx != 1.0f || sy != 1.0f) return false;
    // What SDL holds back for one batch must land before the engine's own pixels do (and a
    // window's surface is fetched again after a resize as it does so).
    if (SDL_RenderFlush(renderer) != 0) return false;
    SDL_Surface* surface = display->SoftwareSurface();
    if (surface == nullptr || surface->pixels == nullptr || SDL_MUSTLOCK(surface)) return false;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888 && surface->format->format != SDL_PIXELFORMAT_RGB888) return false;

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

namespace {

// Pixels over the output's, four at a time with each channel widened to 16 bits (the same sums
// as one pixel's); `Same` blends one colour over the whole row without reading a source.
template <bool Same>
void BlendRow(uint32_t* dst, const uint32_t* src, int count)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi32(256);
    const __m128i same = _mm_set1_epi32(int(*src));
    for (; i + 4 <= count; i += 4) {
        const __m128i s = Same ? same : _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i keep = _mm_sub_epi32(full, _mm_srli_epi32(s, 24));
        const __m128i pair = _mm_or_si128(keep, _mm_slli_epi32(keep, 16)); // keep in both halves
        const __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(pair, pair)), 8);
        const __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(pair, pair)), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_add_epi8(_mm_packus_epi16(lo, hi), s));
    }
#endif
    for (; i < count; ++i) dst[i] = BlendPremultiplied(dst[i], Same ? *src : src[i]);
}

} // namespace

void BlendPremultipliedRow(uint32_t* dst, const uint32_t* src, int count) { BlendRow<false>(dst, src, count); }

void BlendPremultipliedSpan(uint32_t* dst, uint32_t colour, int count) { BlendRow<true>(dst, &colour, count); }

} // namespace eng
