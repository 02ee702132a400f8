/*
 * Wraps an SDL target texture so that ordinary draws can be sent to it and the result read back.
 * Create checks that the renderer supports this and clears the new texture before handing it out.
 * Begin stores a state saver and redirects the renderer; End drops that saver, which puts the
 * earlier state back. Clear and ReadPixels redirect with a short-lived saver of their own, so they
 * can run inside or outside a Begin and End pair.
 */
#include "platform/gfx/RenderTarget.h"

#include "platform/gfx/GfxLog.h"
#include "platform/gfx/RendererState.h"

#include <SDL.h>

#include <algorithm>

namespace eng {

std::unique_ptr<RenderTarget> RenderTarget::Create(SDL_Renderer* renderer, int width, int height)
{
    if (renderer == nullptr || width <= 0 || height <= 0) {
        gfxlog::Error("render target needs a renderer and a positive size, got ", width, "x", height);
        return nullptr;
    }
    if (SDL_RenderTargetSupported(renderer) != SDL_TRUE) {
        gfxlog::Error("this renderer cannot draw into textures");
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (texture == nullptr) {
        gfxlog::Error("cannot create a ", width, "x", height, " render target: ", SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // The constructor is private, which rules out make_unique.
    std::unique_ptr<RenderTarget> target(new RenderTarget(renderer, texture, {width, height}));
    // A new target texture has undefined contents until it is cleared.
    target->Clear();
    return target;
}

RenderTarget::RenderTarget(SDL_Renderer* renderer, SDL_Texture* texture, PixelSize size)
    : m_Renderer(renderer), m_Texture(texture), m_Size(size)
{
}

RenderTarget::~RenderTarget()
{
    // An active target must give the renderer back before its texture goes.
    End();
    SDL_DestroyTexture(m_Texture);
}

void RenderTarget::Begin()
{
    // A second saver would record this texture as the state to return to.
    if (m_Saved) return;
    m_Saved = std::make_unique<RendererStateSaver>(m_Renderer);
    if (SDL_SetRenderTarget(m_Renderer, m_Texture) != 0) {
        gfxlog::Error("cannot draw into the render target: ", SDL_GetError());
        // Dropping the saver leaves IsActive false, so a later Begin can try again.
        m_Saved.reset();
        return;
    }
    SDL_RenderSetClipRect(m_Renderer, nullptr);
}

void RenderTarget::End()
{
    m_Saved.reset(); // restores target, viewport and clip
}

void RenderTarget::Clear(Color color)
{
    RendererStateSaver saved(m_Renderer);
    SDL_SetRenderTarget(m_Renderer, m_Texture);
    SDL_SetRenderDrawColor(m_Renderer, color.R8(), color.G8(), color.B8(), color.A8());
    SDL_RenderClear(m_Renderer);
}

Image RenderTarget::ReadPixels() const
{
    Image image(m_Size.width, m_Size.height);
    {
        RendererStateSaver saved(m_Renderer);
        SDL_SetRenderTarget(m_Renderer, m_Texture);
        if (SDL_RenderReadPixels(m_Renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.Pixels().data(), m_Size.width * 4) != 0) {
            gfxlog::Error("cannot read back the render target: ", SDL_GetError());
            return Image();
        }
    }
    // Blending into a transparent target leaves colours multiplied by their coverage; undo it
    // so a saved thumbnail has its true colours at soft edges.
    auto pixels = image.Pixels();
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        unsigned a = pixels[i + 3];
        if (a == 0 || a == 255) continue;
        // Divides by alpha with rounding: a stored 64 at alpha 128 gives (64 * 255 + 64) / 128 =
        // 128. The cap covers a channel stored higher than its alpha.
        for (size_t c = 0; c < 3; ++c) pixels[i + c] = uint8_t(std::min(255u, (pixels[i + c] * 255u + a / 2) / a));
    }
    return image;
}

} // namespace eng
