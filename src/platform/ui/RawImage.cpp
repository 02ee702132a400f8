/*
 * Draws part or all of a texture as one quad over the element's box. The sprite and uv rectangle,
 * set from code or a template, feed both the draw-state hash and the vertices that DrawUI rebuilds
 * at each draw.
 */
#include "platform/ui/RawImage.h"

#include "platform/gfx/Draw.h"

namespace eng::ui {

INKFROG_REGISTER_COMPONENT(RawImage)

void RawImage::Reflect(TypeBuilder<RawImage>& t)
{
    UIField(t, "m_Texture", &RawImage::m_Picture);
    UIField(t, "m_UVRect", &RawImage::m_UVRect);
}

void RawImage::SetTexture(std::shared_ptr<Texture> texture)
{
    m_Picture = texture ? Sprite::FromTexture(std::move(texture)) : Sprite();
}

void RawImage::HashDrawState(DrawStateHash& hash) const
{
    HashSprite(hash, m_Picture);
    hash.Add(m_UVRect.x).Add(m_UVRect.y).Add(m_UVRect.w).Add(m_UVRect.h);
}

void RawImage::DrawUI(const UIDrawContext& ctx, const UIPlacement& pl)
{
    Color col = DrawColor(ctx.alpha);
    if (col.a <= 0.0f || !ctx.canvas || m_Picture.empty()) return;
    const Rect& box = pl.rect;
    const UIMatrix m = ctx.canvasToScreen * pl.toCanvas;
    // The height asked for is that of the whole picture, not of the part shown: half of it over
    // 100 pixels asks for 200. The floor keeps a zero-height uvRect from dividing by zero.
    auto texture = m_Picture.texture(box.h * m.ScaleLengths().y / std::max(m_UVRect.h, 1e-3f));
    if (!texture) return;
    const SDL_Color c{col.R8(), col.G8(), col.B8(), col.A8()};
    // uvRect counts up from the bottom; texture rows run down.
    const float u0 = m_UVRect.x, u1 = m_UVRect.x + m_UVRect.w;
    // With y 0 and h 0.25 (the bottom quarter), vTop is 0.75 and vBottom 1.
    const float vTop = 1.0f - (m_UVRect.y + m_UVRect.h), vBottom = 1.0f - m_UVRect.y;
    Vec2 tl = m.Apply({box.x, box.y + box.h}), tr = m.Apply(box.Max()), br = m.Apply({box.x + box.w, box.y}),
         bl = m.Apply(box.Min());
    m_Vertices = {{{tl.x, tl.y}, c, {u0, vTop}},
                  {{tr.x, tr.y}, c, {u1, vTop}},
                  {{br.x, br.y}, c, {u1, vBottom}},
                  {{bl.x, bl.y}, c, {u0, vBottom}}};
    static constexpr int INDICES[6] = {0, 1, 2, 0, 2, 3};
    ctx.canvas->DrawGeometry(m_Vertices, INDICES, texture.get());
}

} // namespace eng::ui
