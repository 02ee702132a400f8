/*
 * Shared groundwork for whatever a canvas draws: the final colour, the owning canvas, the default
 * touch test, and helpers that digest a sprite or turn an element's box into output pixels.
 * ScreenBounds builds on ScreenCorners, which carries a box from element units through canvas
 * units to the screen.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>

#include <SDL.h>

#include "platform/gfx/Draw.h"

#include "platform/ui/UIFields.h"

namespace eng::ui {

INKFROG_REGISTER_COMPONENT(Graphic)

void Graphic::Reflect(TypeBuilder<Graphic>& t)
{
    UIField(t, "m_Color", &Graphic::m_Color);
    UIField(t, "m_RaycastTarget", &Graphic::m_RaycastTarget);
}

Color Graphic::DrawColor(float groupAlpha) const
{
    Color c = m_Color * m_StateTint;
    c.a *= groupAlpha;
    return c;
}

Canvas* Graphic::canvas() const
{
    Canvas* found = nullptr;
    // No early exit on a match: the walk goes on to the root, so with nested canvases the
    // outermost one wins. Null when no ancestor has a canvas.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) found = c;
    return found;
}

void HashSprite(DrawStateHash& hash, const Sprite& sprite)
{
    // The texture pointer goes in even when null, so the digest also changes when a texture is
    // loaded or dropped.
    hash.Add(sprite.path()).Add(sprite.file()).Add(static_cast<const void*>(sprite.heldTexture()));
    // An address can be reused after a texture is freed, so the serial is added to the pointer.
    if (const Texture* held = sprite.heldTexture()) hash.Add(uint64_t(held->Serial()));
    hash.Add(sprite.pivot).Add(sprite.pixelSize()).Add(sprite.pixelsPerUnit);
    hash.Add(sprite.border.left).Add(sprite.border.top).Add(sprite.border.right).Add(sprite.border.bottom);
}

bool Graphic::HitsLocalPoint(Vec2 local, const UIPlacement& placement) const { return placement.rect.Contains(local); }

void ScreenCorners(const UIDrawContext& context, const UIPlacement& placement, const Rect& box, Vec2 (&out)[4])
{
    // The right-hand matrix applies first: element to canvas, then canvas to screen.
    UIMatrix m = context.canvasToScreen * placement.toCanvas;
    out[0] = m.Apply({box.x, box.y});
    out[1] = m.Apply({box.x, box.y + box.h});
    out[2] = m.Apply({box.x + box.w, box.y + box.h});
    out[3] = m.Apply({box.x + box.w, box.y});
}

Rect ScreenBounds(const UIDrawContext& context, const UIPlacement& placement, const Rect& box)
{
    Vec2 c[4];
    ScreenCorners(context, placement, box, c);
    // A rotated or mirrored placement can put any corner at an extreme, so all four are compared.
    Vec2 lo = c[0], hi = c[0];
    for (const Vec2& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}

void FillScreenRect(Canvas2D& canvas, const Rect& rect, Color color)
{
    SDL_Renderer* r = canvas.Renderer();
    if (color.A8() < 255 || !r) {
        canvas.FillRect(rect, color);
        return;
    }
    // This path calls SDL directly instead of canvas.FillRect, so empty clips and sizes are turned
    // away here.
    if (canvas.ClipIsEmpty() || rect.w <= 0.0f || rect.h <= 0.0f) return;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, color.R8(), color.G8(), color.B8(), 255);
    SDL_FRect f{rect.x, rect.y, rect.w, rect.h};
    SDL_RenderFillRectF(r, &f);
    // The renderer's blend mode is shared state; left at NONE, later translucent fills would
    // overwrite what lies beneath them.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
}

} // namespace eng::ui
