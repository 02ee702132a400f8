#pragma once

#include "platform/gfx/Image.h"
#include "platform/gfx/PixelSize.h"
#include "platform/math/Color.h"

#include <memory>

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

class RendererStateSaver;

// An offscreen picture to draw into (level thumbnails). Between Begin() and End() every draw on
// the renderer lands here; End() gives back the previous target with its viewport and clip.
// It starts cleared to transparent and keeps transparency: ReadPixels returns straight alpha.
class RenderTarget {
public:
    // Null (logged) when the renderer has no render targets or the size is not positive.
    static std::unique_ptr<RenderTarget> Create(SDL_Renderer* renderer, int width, int height);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    void Begin();
    void End();
    bool IsActive() const { return m_Saved != nullptr; }

    // Works whether or not the target is active.
    void Clear(Color color = Color::Clear());
    Image ReadPixels() const;

    PixelSize Size() const { return m_Size; }
    // What has been drawn, premultiplied by alpha (blending into transparency stores it so).
    SDL_Texture* Handle() const { return m_Texture; }

private:
    RenderTarget(SDL_Renderer* renderer, SDL_Texture* texture, PixelSize size);

    SDL_Renderer* m_Renderer;
    SDL_Texture* m_Texture;
    PixelSize m_Size;
    std::unique_ptr<RendererStateSaver> m_Saved;
};

} // namespace eng
