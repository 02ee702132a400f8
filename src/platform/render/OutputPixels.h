#pragma once

#include <cstdint>

#include <SDL.h>

namespace eng {

// The output's own pixels, for the few pictures the engine composes itself on the software
// renderer: SDL's general blitters blend one channel of one pixel at a time, where a kept
// screen or a turning wheel needs whole rows blended at once.
struct OutputPixels {
    uint32_t* pixels = nullptr; // ARGB, or RGB with an unused top byte
    int pitch = 0;              // pixels per row
    SDL_Point origin{0, 0};     // where the drawing position (0, 0) lands (the viewport's corner)
    SDL_Rect area{0, 0, 0, 0};  // what drawing may touch, in drawing positions (viewport and clip)

    // The pixel at drawing position (x, y).
    uint32_t* At(int x, int y) const
    {
        return pixels + size_t(y + origin.y) * size_t(pitch) + size_t(x + origin.x);
    }

    // Opens the output of `renderer` after drawing what SDL has queued; false where SDL must draw
    // (a graphics card, an offscreen target, a scaled renderer, a format other than 32-bit RGB).
    static bool Open(SDL_Renderer* renderer, OutputPixels& out);

    // On by default; off, everything is drawn through SDL (a benchmark records the calls a
    // screen needs that way).
    static void SetEnabled(bool on) { s_Enabled = on; }

private:
    static inline bool s_Enabled = true;
};

// A straight-alpha ARGB pixel with its colour multiplied by its alpha.
inline uint32_t Premultiply(uint32_t p)
{
    const uint32_t a = p >> 24;
    if (a == 255) return p;
    if (a == 0) return 0;
    // c * a / 255 rounded, two channels at a time.
    uint32_t rb = (p & 0x00FF00FFu) * a + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t g = ((p >> 8) & 0xFFu) * a + 0x80u;
    g = ((g + (g >> 8)) >> 8) & 0xFFu;
    return (a << 24) | rb | (g << 8);
}

// A premultiplied pixel over another: every channel becomes src + dst * (256 - alpha) / 256,
// so a clear pixel leaves dst exactly and an opaque one replaces it.
inline uint32_t BlendPremultiplied(uint32_t dst, uint32_t src)
{
    const uint32_t keep = 256u - (src >> 24);
    const uint32_t rb = (((dst & 0x00FF00FFu) * keep) >> 8) & 0x00FF00FFu;
    const uint32_t ag = (((dst >> 8) & 0x00FF00FFu) * keep) & 0xFF00FF00u;
    return src + (rb | ag);
}

// A row of premultiplied pixels over the output's.
void BlendPremultipliedRow(uint32_t* dst, const uint32_t* src, int count);
// One premultiplied colour over a row of the output's pixels.
void BlendPremultipliedSpan(uint32_t* dst, uint32_t colour, int count);

} // namespace eng
