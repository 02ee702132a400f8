/*
 * Works out where UI elements lie by walking up to a root canvas and composing each parent's box
 * and matrix on the way back down. Nothing is cached: each query of a box, corner or point
 * resolves the whole chain again, so it reflects the current anchors and transforms but costs more
 * the deeper the element is. The setters solve the same placement formula backwards for the size
 * delta or the anchored position.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/render/Graphics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIFields.h"

namespace eng::ui {

INKFROG_REGISTER_COMPONENT(RectTransform)

namespace {

Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
Vec2 Lerp(Vec2 a, Vec2 b, Vec2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }

// Flips y, since canvas units count up and pixels down: at scale 2 and output height 1080, canvas
// y 100 lands on pixel row 880.
UIMatrix CanvasToScreen(const Canvas* canvas)
{
    float s = canvas ? canvas->scaleFactor() : Canvas::DefaultScaleFactor();
    float h = float(Graphics::outputSize().height);
    return {s, 0.0f, 0.0f, -s, 0.0f, h};
}

} // namespace

void RectTransform::Reflect(TypeBuilder<RectTransform>& t)
{
    UIField(t, "m_AnchorMin", &RectTransform::m_AnchorMin);
    UIField(t, "m_AnchorMax", &RectTransform::m_AnchorMax);
    UIField(t, "m_Pivot", &RectTransform::m_Pivot);
    UIField(t, "m_AnchoredPosition", &RectTransform::m_AnchoredPosition);
    UIField(t, "m_SizeDelta", &RectTransform::m_SizeDelta);
}

// The box is centred on its origin and then shifted by half its size, so canvas coordinates start
// at 0 in the bottom-left corner.
UIPlacement RootPlacement(const GameObject&, Vec2 canvasSize)
{
    // A canvas covers the output whatever its own transform says.
    return {Rect(-canvasSize.x * 0.5f, -canvasSize.y * 0.5f, canvasSize.x, canvasSize.y),
            UIMatrix::Translation(canvasSize * 0.5f)};
}

UIPlacement ChildPlacement(const UIPlacement& parent, const GameObject& child)
{
    const Transform& t = child.transform();
    const Rect& pr = parent.rect;
    Vec2 size, pivot, position;
    if (const RectTransform* rt = child.GetComponent<RectTransform>()) {
        Vec2 spread = rt->anchorMax() - rt->anchorMin();
        // Anchors 0..1 in a parent 200 wide with a size delta of -20 give a width of 180. With
        // equal anchors the spread is 0 and the delta is the size.
        size = Mul(pr.Size(), spread) + rt->sizeDelta();
        pivot = rt->pivot();
        Vec2 anchorPoint = pr.Min() + Mul(pr.Size(), Lerp(rt->anchorMin(), rt->anchorMax(), pivot));
        position = anchorPoint + rt->anchoredPosition() + t.localPosition();
    } else {
        size = pr.Size();
        pivot = {0.5f, 0.5f};
        position = pr.Center() + t.localPosition();
    }
    UIPlacement out;
    // The pivot is the origin of the box, which is what makes the rotation and scale below act
    // about it.
    out.rect = Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
    out.toCanvas = parent.toCanvas * UIMatrix::TRS(position, t.localRotation(), t.localScale());
    return out;
}

UIPlacement ResolvePlacement(const GameObject& object)
{
    // Only a root canvas ends the climb; a nested one is placed like any other child. A parentless
    // object without a root canvas gets the default canvas size.
    if (const Canvas* c = object.GetComponent<Canvas>(); c && c->isRootCanvas()) return RootPlacement(object, c->size());
    const Transform* parent = object.transform().parent();
    if (!parent) return RootPlacement(object, Canvas::DefaultSize());
    return ChildPlacement(ResolvePlacement(parent->gameObject()), object);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size)
{
    const Transform* parent = transform().parent();
    Vec2 parentSize = parent ? ResolvePlacement(parent->gameObject()).rect.Size() : Canvas::DefaultSize();
    // Solves size = parent * spread + delta for the delta: 300 wanted in a parent of 400 with
    // anchors 0..1 gives -100.
    if (axis == Axis::Horizontal) m_SizeDelta.x = size - parentSize.x * (m_AnchorMax.x - m_AnchorMin.x);
    else m_SizeDelta.y = size - parentSize.y * (m_AnchorMax.y - m_AnchorMin.y);
}

void RectTransform::Stretch(float left, float right, float bottom, float top)
{
    m_AnchorMin = {0.0f, 0.0f};
    m_AnchorMax = {1.0f, 1.0f};
    m_SizeDelta = {-(left + right), -(bottom + top)};
    // Margins 10 left and 30 right give a delta of -40 and, with pivot 0.5, a position of 10 - 20
    // = -10.
    m_AnchoredPosition = Vec2{left, bottom} + Mul(m_SizeDelta, m_Pivot);
}

Vec2 RectTransform::offsetMin() const { return m_AnchoredPosition - Mul(m_SizeDelta, m_Pivot); }

Vec2 RectTransform::offsetMax() const { return m_AnchoredPosition + Mul(m_SizeDelta, Vec2{1.0f, 1.0f} - m_Pivot); }

void RectTransform::SetOffsetMin(Vec2 v)
{
    // The opposite edge must stay put: the size loses d while the position gains d times (1 -
    // pivot), which cancels out in offsetMax. SetOffsetMax mirrors this.
    Vec2 d = v - offsetMin();
    m_SizeDelta -= d;
    m_AnchoredPosition += Mul(d, Vec2{1.0f, 1.0f} - m_Pivot);
}

void RectTransform::SetOffsetMax(Vec2 v)
{
    Vec2 d = v - offsetMax();
    m_SizeDelta += d;
    m_AnchoredPosition += Mul(d, m_Pivot);
}

Rect RectTransform::rect() const { return ResolvePlacement(gameObject()).rect; }

UIMatrix RectTransform::localToCanvas() const { return ResolvePlacement(gameObject()).toCanvas; }

void RectTransform::GetCanvasCorners(Vec2 (&corners)[4]) const
{
    UIPlacement p = ResolvePlacement(gameObject());
    const Rect& r = p.rect;
    corners[0] = p.toCanvas.Apply({r.x, r.y});
    corners[1] = p.toCanvas.Apply({r.x, r.y + r.h});
    corners[2] = p.toCanvas.Apply({r.x + r.w, r.y + r.h});
    corners[3] = p.toCanvas.Apply({r.x + r.w, r.y});
}

namespace {
Rect Bounds(const Vec2 (&c)[4])
{
    Vec2 lo = c[0], hi = c[0];
    for (const Vec2& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}
} // namespace

Rect RectTransform::canvasRect() const
{
    Vec2 c[4];
    GetCanvasCorners(c);
    return Bounds(c);
}

Rect RectTransform::screenRect() const
{
    Vec2 c[4];
    GetCanvasCorners(c);
    // The corners are mapped before taking bounds, because the y flip swaps top and bottom.
    UIMatrix m = CanvasToScreen(canvas());
    for (Vec2& p : c) p = m.Apply(p);
    return Bounds(c);
}

Vec2 RectTransform::canvasPosition() const { return localToCanvas().Apply({0.0f, 0.0f}); }

Vec2 RectTransform::screenPosition() const { return CanvasToScreen(canvas()).Apply(canvasPosition()); }

void RectTransform::SetCanvasPosition(Vec2 canvasPoint)
{
    const Transform* parent = transform().parent();
    if (!parent || gameObject().GetComponent<Canvas>()) return;
    UIMatrix inv;
    if (!ResolvePlacement(parent->gameObject()).toCanvas.Invert(inv)) return;
    // Adds the difference, converted to the parent's units, rather than assigning the point, so
    // the anchors and the Transform's own offset stay accounted for.
    m_AnchoredPosition += inv.ApplyVector(canvasPoint - canvasPosition());
}

bool RectTransform::ScreenToLocal(Vec2 screenPoint, Vec2& local) const
{
    UIMatrix full = CanvasToScreen(canvas()) * localToCanvas();
    UIMatrix inv;
    if (!full.Invert(inv)) return false;
    local = inv.Apply(screenPoint);
    return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const
{
    Vec2 local;
    // Tested in the element's own units, so a turned element is hit by its real shape, not its
    // bounding box.
    return ScreenToLocal(screenPoint, local) && rect().Contains(local);
}

Canvas* RectTransform::canvas() const
{
    // No early exit: each canvas met replaces the last, leaving the outermost.
    Canvas* found = nullptr;
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) found = c;
    return found;
}

} // namespace eng::ui
