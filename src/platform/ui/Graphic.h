#pragma once

#include "platform/core/Reflection.h"
#include "platform/math/Color.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DrawStateHash.h"
#include "platform/ui/RectTransform.h"

namespace eng::ui {

// Something a canvas draws in its element's box: a picture, a label. The colour multiplies the
// drawing; a control (a button) may add a tint on top for its pressed and disabled looks. Only
// graphics with raycastTarget set catch touches, and they catch them for every handler on their
// object and above.
//
// Template fields: "m_Color", "m_RaycastTarget".
class Graphic : public Component {
    INKFROG_COMPONENT(Graphic, Component)
public:
    static void Reflect(TypeBuilder<Graphic>& t);

    Color color() const { return m_Color; }
    void SetColor(Color c) { m_Color = c; }
    // Alpha alone, for fades.
    float alpha() const { return m_Color.a; }
    void SetAlpha(float a) { m_Color.a = a; }
    bool raycastTarget() const { return m_RaycastTarget; }
    void SetRaycastTarget(bool on) { m_RaycastTarget = on; }
    // Tint set by the control driving this graphic (white when none).
    Color stateTint() const { return m_StateTint; }
    void SetStateTint(Color c) { m_StateTint = c; }
    // Colour, tint and the canvas groups' alpha together.
    Color DrawColor(float groupAlpha) const;

    RectTransform* rectTransform() const { return gameObject().GetComponent<RectTransform>(); }
    Canvas* canvas() const;

    // Draws in the element's box (placement: box and map to canvas units).
    virtual void DrawUI(const UIDrawContext& context, const UIPlacement& placement) = 0;
    // Feeds in every field DrawUI reads besides the colour, the tint and the placement (which the
    // canvas adds): the canvas keeps the steady part of a screen as one picture and redraws it
    // only when this digest (or a placement) changes, so a field left out here would leave a
    // stale picture on the screen. Pure, so no graphic can forget to say what it draws with.
    virtual void HashDrawState(DrawStateHash& hash) const = 0;
    // Whether a point in the element's own units hits this graphic (the box by default).
    virtual bool HitsLocalPoint(Vec2 local, const UIPlacement& placement) const;

private:
    Color m_Color = Color::White();
    bool m_RaycastTarget = true;
    Color m_StateTint = Color::White();
};

// A sprite's part of a graphic's digest: which picture, and how it is cut and placed.
void HashSprite(DrawStateHash& hash, const Sprite& sprite);

// Output pixels of the four corners of a box (element units) under a placement:
// bottom-left, top-left, top-right, bottom-right.
void ScreenCorners(const UIDrawContext& context, const UIPlacement& placement, const Rect& box, Vec2 (&out)[4]);
// Axis-aligned pixel bounds of the same.
Rect ScreenBounds(const UIDrawContext& context, const UIPlacement& placement, const Rect& box);
// Fills an upright rectangle of output pixels; an opaque colour is written without blending,
// which the software renderer does many times faster (full-screen backdrops).
void FillScreenRect(Canvas2D& canvas, const Rect& rect, Color color);

} // namespace eng::ui
