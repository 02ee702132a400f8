#pragma once

#include <SDL.h>

namespace eng {

// Saves what SDL_SetRenderTarget resets (target, viewport, clip) and puts it back when
// destroyed, so offscreen drawing and read-back leave the caller's state untouched.
class RendererStateSaver {
public:
    explicit RendererStateSaver(SDL_Renderer* renderer) : m_Renderer(renderer)
    {
        m_Target = SDL_GetRenderTarget(renderer);
        SDL_RenderGetViewport(renderer, &m_Viewport);
        m_Clipped = SDL_RenderIsClipEnabled(renderer) == SDL_TRUE;
        SDL_RenderGetClipRect(renderer, &m_Clip);
    }
    ~RendererStateSaver() { Restore(); }
    RendererStateSaver(const RendererStateSaver&) = delete;
    RendererStateSaver& operator=(const RendererStateSaver&) = delete;

    void Restore()
    {
        if (m_Renderer == nullptr) return;
        SDL_SetRenderTarget(m_Renderer, m_Target);
        SDL_RenderSetViewport(m_Renderer, &m_Viewport);
        SDL_RenderSetClipRect(m_Renderer, m_Clipped ? &m_Clip : nullptr);
        m_Renderer = nullptr;
    }

private:
    SDL_Renderer* m_Renderer;
    SDL_Texture* m_Target = nullptr;
    SDL_Rect m_Viewport{};
    SDL_Rect m_Clip{};
    bool m_Clipped = false;
};

} // namespace eng
