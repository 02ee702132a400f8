/*
 * Draws a textured parallelogram by writing the output's pixels directly, going backwards from
 * each output pixel to the source pixel under it. Draw first checks that the quad fits one affine
 * map, then opens the output and has ReadSource provide the picture in premultiplied form. That
 * copy is kept under the texture's serial, so turning the same picture again needs no new read.
 * Each row is then cut to the pixels inside the quad and walked with fixed-point steps. False
 * means nothing was drawn and the caller must do it; true also covers quads with nothing to see.
 */
#include "platform/render/TurnedPicture.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/GfxLog.h"
#include "platform/gfx/RendererState.h"
#include "platform/gfx/Texture.h"
#include "platform/render/OutputPixels.h"

namespace eng {

namespace {

// Every channel of a premultiplied pixel times alpha / 256.
uint32_t Fade(uint32_t p, uint32_t alpha)
{
    // Adding 1 makes alpha 255 an exact identity, since the scale is then 256; a channel of 200 at
    // alpha 127 becomes 200 * 128 >> 8 = 100. Two channels share one multiplication: each product
    // is at most 255 * 256, which fits its 16 bits, so neither spills into the other.
    const uint32_t scale = alpha + 1;
    const uint32_t rb = (((p & 0x00FF00FFu) * scale) >> 8) & 0x00FF00FFu;
    const uint32_t ag = (((p >> 8) & 0x00FF00FFu) * scale) & 0xFF00FF00u;
    return rb | ag;
}

// Positions x whose pixel centre x + 0.5 has start + (x + 0.5) * step within [0, 1).
void Narrow(double start, double step, int& first, int& last)
{
    // With hardly any change along the row, the whole row is in or out, decided by start alone,
    // and the division below is avoided.
    if (std::fabs(step) < 1e-12) {
        if (start < 0.0 || start >= 1.0) last = first - 1;
        return;
    }
    double lo = (0.0 - start) / step, hi = (1.0 - start) / step;
    if (step < 0.0) std::swap(lo, hi);
    // Start 0 and step 0.25 give lo 0 and hi 4, so first is 0 and last is 3, with centres at 0.125
    // to 0.875. The limits only tighten, so calls for two coordinates intersect.
    first = std::max(first, int(std::ceil(lo - 0.5)));
    last = std::min(last, int(std::ceil(hi - 0.5)) - 1);
}

} // namespace

bool TurnedPicture::ReadSource(SDL_Renderer* renderer, const Texture& texture)
{
    if (texture.Serial() == m_Serial && !m_Pixels.empty()) return true;
    // Forget the old picture first: a failure below then leaves nothing held, and the next call
    // tries again.
    m_Pixels.clear();
    m_Serial = 0;
    const int w = texture.Width(), h = texture.Height();
    if (w <= 0 || h <= 0 || texture.Handle() == nullptr) return false;
    // A texture's pixels stay with the renderer: copy it once into a picture that can be read.
    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (target == nullptr) return false;
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    bool read = false;
    {
        RendererStateSaver saved(renderer);
        // The copy changes the texture's own modulation and blend mode, which its other drawing
        // depends on, so they are noted here and put back below whether or not the read worked.
        Uint8 r, g, b, a, cr, cg, cb, ca;
        SDL_BlendMode blend;
        SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
        SDL_Texture* handle = texture.Handle();
        SDL_GetTextureColorMod(handle, &cr, &cg, &cb);
        SDL_GetTextureAlphaMod(handle, &ca);
        SDL_GetTextureBlendMode(handle, &blend);
        if (SDL_SetRenderTarget(renderer, target) == 0) {
            SDL_RenderSetClipRect(renderer, nullptr);
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
            SDL_RenderClear(renderer);
            SDL_SetTextureColorMod(handle, 255, 255, 255);
            SDL_SetTextureAlphaMod(handle, 255);
            // No blending and full modulation copy the stored colour and alpha unchanged.
            SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_NONE);
            read = SDL_RenderCopy(renderer, handle, nullptr, nullptr) == 0 &&
                   SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) == 0;
        }
        SDL_SetTextureColorMod(handle, cr, cg, cb);
        SDL_SetTextureAlphaMod(handle, ca);
        SDL_SetTextureBlendMode(handle, blend);
        SDL_SetRenderDrawColor(renderer, r, g, b, a);
    }
    SDL_DestroyTexture(target);
    if (!read) {
        gfxlog::Warning("cannot read a picture to turn it: ", SDL_GetError());
        return false;
    }
    for (uint32_t& p : pixels) p = Premultiply(p);
    m_Pixels = std::move(pixels);
    m_Width = w;
    m_Height = h;
    m_Serial = texture.Serial();
    return true;
}

bool TurnedPicture::Draw(SDL_Renderer* renderer, const Texture& texture, std::span<const SDL_Vertex> quad)
{
    if (quad.size() != 4) return false;
    const SDL_Color colour = quad[0].color;
    for (const SDL_Vertex& v : quad) {
        const SDL_Color c = v.color;
        if (c.r != 255 || c.g != 255 || c.b != 255 || c.a != colour.a) return false;
    }
    if (colour.a == 0) return true;
    // The quad as an affine map: position = p0 + E k and texture position = t0 + T k for k in [0, 1)^2.
    const SDL_FPoint p0 = quad[0].position, p1 = quad[1].position, p2 = quad[2].position, p3 = quad[3].position;
    const double e00 = p1.x - p0.x, e10 = p1.y - p0.y, e01 = p3.x - p0.x, e11 = p3.y - p0.y;
    // A parallelogram has its third corner at p1 + p3 - p0; 0.01 of a pixel is allowed for
    // rounding. Otherwise one affine map cannot fit all four corners.
    if (std::fabs(p2.x - (p1.x + p3.x - p0.x)) > 0.01f || std::fabs(p2.y - (p1.y + p3.y - p0.y)) > 0.01f) return false;
    const SDL_FPoint t0 = quad[0].tex_coord, t1 = quad[1].tex_coord, t2 = quad[2].tex_coord, t3 = quad[3].tex_coord;
    if (std::fabs(t2.x - (t1.x + t3.x - t0.x)) > 1e-4f || std::fabs(t2.y - (t1.y + t3.y - t0.y)) > 1e-4f) return false;
    const double det = e00 * e11 - e01 * e10;
    if (std::fabs(det) < 1e-6) return true; // seen edge on: nothing to draw

    OutputPixels out;
    if (!OutputPixels::Open(renderer, out)) return false;
    if (!ReadSource(renderer, texture)) return false;

    // k = Inv (position - p0); source pixel = (t0 + T k) * size.
    const double i00 = e11 / det, i01 = -e01 / det, i10 = -e10 / det, i11 = e00 / det;
    const double tw = m_Width, th = m_Height;
    const double a00 = (t1.x - t0.x) * tw, a01 = (t3.x - t0.x) * tw, a10 = (t1.y - t0.y) * th, a11 = (t3.y - t0.y) * th;
    // Source pixels per output pixel along x, and the source position of output (0, 0)'s centre.
    const double ku_dx = i00, kv_dx = i10;
    // A picture 100 pixels wide over an unturned quad 50 pixels wide gives i00 = 1/50, a00 = 100
    // and so sx_dx = 2.
    const double sx_dx = a00 * ku_dx + a01 * kv_dx, sy_dx = a10 * ku_dx + a11 * kv_dx;

    const float minX = std::min({p0.x, p1.x, p2.x, p3.x}), maxX = std::max({p0.x, p1.x, p2.x, p3.x});
    const float minY = std::min({p0.y, p1.y, p2.y, p3.y}), maxY = std::max({p0.y, p1.y, p2.y, p3.y});
    const int x0 = std::max(out.area.x, int(std::floor(minX))), x1 = std::min(out.area.x + out.area.w, int(std::ceil(maxX)));
    const int y0 = std::max(out.area.y, int(std::floor(minY))), y1 = std::min(out.area.y + out.area.h, int(std::ceil(maxY)));
    constexpr double ONE = 65536.0;
    // 16.16 fixed point: a step of 2 becomes 131072. Each row starts afresh from doubles, so
    // rounding builds up only along one row.
    const int64_t stepX = std::llround(sx_dx * ONE), stepY = std::llround(sy_dx * ONE);
    const int64_t maxU = int64_t(m_Width - 1), maxV = int64_t(m_Height - 1);
    const uint32_t* src = m_Pixels.data();
    const uint32_t alpha = colour.a;
    for (int y = y0; y < y1; ++y) {
        // k at the centre of pixel (0, y).
        const double dx = 0.0 - p0.x, dy = y + 0.5 - p0.y;
        const double ku = i00 * dx + i01 * dy, kv = i10 * dx + i11 * dy;
        int first = x0, last = x1 - 1;
        Narrow(ku, ku_dx, first, last);
        Narrow(kv, kv_dx, first, last);
        if (first > last) continue;
        const double cu = ku + (first + 0.5) * ku_dx, cv = kv + (first + 0.5) * kv_dx;
        int64_t sx = std::llround((t0.x * tw + a00 * cu + a01 * cv) * ONE);
        int64_t sy = std::llround((t0.y * th + a10 * cu + a11 * cv) * ONE);
        uint32_t* dst = out.At(first, y);
        for (int x = first; x <= last; ++x, ++dst, sx += stepX, sy += stepY) {
            // Rounding at the rim can land just outside the picture; the clamp keeps the index
            // within m_Pixels.
            const int64_t u = std::clamp<int64_t>(sx >> 16, 0, maxU), v = std::clamp<int64_t>(sy >> 16, 0, maxV);
            uint32_t p = src[size_t(v) * size_t(m_Width) + size_t(u)];
            if (alpha != 255) p = Fade(p, alpha);
            const uint32_t a = p >> 24;
            // Fully clear pixels leave the output alone. With alpha below 255 Fade leaves no pixel
            // opaque, so this plain store serves just the unfaded case.
            if (a == 255) *dst = p;
            else if (a != 0) *dst = BlendPremultiplied(*dst, p);
        }
    }
    return true;
}

} // namespace eng
