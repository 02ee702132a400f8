/*
 * Moves a content element inside a viewport by changing its anchored position. The pointer
 * handlers move it at once, while LateUpdate glides it or springs it back when no drag is on,
 * measures the flick speed during a drag, and reports movement. Limits come from comparing the
 * content's and the view's boxes in viewport units, which CalculateOffset turns into the
 * correction needed. The velocity is shared: a drag builds it up, the glide and spring use it up,
 * and the wheel or a normalized-position change clears it.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/ui/UIFields.h"

namespace eng::ui {

INKFROG_REGISTER_COMPONENT(ScrollRect)

namespace {

float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// How far content pulled `over` past an end is drawn: less and less the further it goes, never
// more than the view's size.
float Rubber(float over, float viewSize)
{
    // With a view of 100, a pull of 100 is drawn as 100 * 55 / 155, about 35. The result nears the
    // view's size but does not reach it, and keeps the sign of the pull.
    if (viewSize <= 0.0f) return 0.0f;
    float a = std::abs(over) * 0.55f;
    return std::copysign(viewSize * a / (viewSize + a), over);
}

// A critically damped spring towards target over about `smoothTime` seconds.
float SpringTowards(float current, float target, float& velocity, float smoothTime, float dt)
{
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = 0.0f;
    }
    return out;
}

} // namespace

void ScrollRect::Reflect(TypeBuilder<ScrollRect>& t)
{
    UIField(t, "m_Content", &ScrollRect::m_Content);
    UIField(t, "m_Viewport", &ScrollRect::m_Viewport);
    UIField(t, "m_Horizontal", &ScrollRect::m_Horizontal);
    UIField(t, "m_Vertical", &ScrollRect::m_Vertical);
    UIField(t, "m_MovementType", &ScrollRect::m_MovementType);
    UIField(t, "m_Elasticity", &ScrollRect::m_Elasticity);
    UIField(t, "m_Inertia", &ScrollRect::m_Inertia);
    UIField(t, "m_DecelerationRate", &ScrollRect::m_DecelerationRate);
    UIField(t, "m_ScrollSensitivity", &ScrollRect::m_ScrollSensitivity);
    UIField(t, "m_OnValueChanged", &ScrollRect::m_OnValueChanged);
    t.Method("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition);
    t.Method("StopMovement", &ScrollRect::StopMovement);
}

RectTransform* ScrollRect::viewport() const
{
    if (RectTransform* v = m_Viewport.Get()) return v;
    return gameObject().GetComponent<RectTransform>();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const
{
    RectTransform* v = viewport();
    if (!v) return {};
    Rect r = v->rect();
    return {r.Min(), r.Max()};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const
{
    RectTransform* c = m_Content.Get();
    RectTransform* v = viewport();
    if (!c || !v) return {};
    UIMatrix toView;
    // A viewport scaled to zero cannot be inverted; empty bounds are returned then.
    if (!v->localToCanvas().Invert(toView)) return {};
    UIMatrix m = toView * c->localToCanvas();
    Rect r = c->rect();
    Vec2 pts[4] = {m.Apply(r.Min()), m.Apply({r.x, r.y + r.h}), m.Apply(r.Max()), m.Apply({r.x + r.w, r.y})};
    Bounds b{pts[0], pts[0]};
    for (const Vec2& p : pts) {
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    // Content shorter than the view is treated as view-sized, growing away from its pivot, so a
    // short list anchored at the top stays at the top.
    Bounds view = ViewBounds();
    Vec2 pivot = c->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        float excess = At(view.size(), axis) - At(b.size(), axis);
        if (excess > 0.0f) {
            float p = At(pivot, axis);
            // A view of 0..100 and a list at 60..100 with pivot y 1 leave an excess of 60: all of
            // it goes below, giving 0..100 and no correction to make.
            At(b.min, axis) -= excess * p;
            At(b.max, axis) += excess * (1.0f - p);
        }
    }
    return b;
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const
{
    Vec2 offset{};
    if (m_MovementType == MovementType::Unrestricted || !m_Content) return offset;
    Bounds view = ViewBounds(), content = ContentBounds();
    for (int axis = 0; axis < 2; ++axis) {
        if (!AxisOn(axis)) continue;
        float lo = At(content.min, axis) + At(delta, axis), hi = At(content.max, axis) + At(delta, axis);
        // View 0..100 and content 20..300 leave a gap of 20 at the low end, so the offset is -20.
        // Both ends cannot be open at once, because ContentBounds is at least as large as the
        // view.
        if (lo > At(view.min, axis)) At(offset, axis) = At(view.min, axis) - lo;
        else if (hi < At(view.max, axis)) At(offset, axis) = At(view.max, axis) - hi;
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vec2 p)
{
    RectTransform* c = m_Content.Get();
    if (!c) return;
    Vec2 current = c->anchoredPosition();
    // An axis that is switched off keeps its current coordinate, so callers may pass a full
    // position.
    if (!m_Horizontal) p.x = current.x;
    if (!m_Vertical) p.y = current.y;
    if (p == current) return;
    c->SetAnchoredPosition(p);
}

float ScrollRect::NormalizedOnAxis(int axis) const
{
    if (!m_Content) return 0.0f;
    Bounds view = ViewBounds(), content = ContentBounds();
    float room = At(content.size(), axis) - At(view.size(), axis);
    if (room <= 0.001f) return 1.0f; // nothing to scroll: the whole content shows from its top
    // View 0..100 over content -150..100 has room 150 and reads 1, the top. The result is not
    // clamped, so content pulled past an end reads below 0 or above 1.
    return (At(view.min, axis) - At(content.min, axis)) / room;
}

void ScrollRect::SetNormalizedOnAxis(int axis, float v)
{
    RectTransform* c = m_Content.Get();
    if (!c) return;
    Bounds view = ViewBounds(), content = ContentBounds();
    float room = At(content.size(), axis) - At(view.size(), axis);
    if (room <= 0.0f) return;
    // In that same view, 0.5 with room 150 wants the content's low edge at -75. The position is
    // then shifted by the distance from the present edge.
    float wantMin = At(view.min, axis) - std::clamp(v, 0.0f, 1.0f) * room;
    Vec2 p = c->anchoredPosition();
    At(p, axis) += wantMin - At(content.min, axis);
    // Written directly rather than through SetContentPosition, so code can place the content even
    // along an axis that is closed to the player.
    c->SetAnchoredPosition(p);
    At(m_Velocity, axis) = 0.0f;
}

void ScrollRect::SetNormalizedPosition(Vec2 p)
{
    SetNormalizedOnAxis(0, p.x);
    SetNormalizedOnAxis(1, p.y);
}

void ScrollRect::OnBeginDrag(PointerEventData& e)
{
    RectTransform* v = viewport();
    if (!m_Content || !v || !isActiveAndEnabled()) return;
    m_Velocity = {};
    // From where the finger went down, so the content stays under it past the drag threshold.
    if (!v->ScreenToLocal(e.pressPosition, m_PointerStart)) return;
    // OnDrag works from these two start points instead of adding up steps, so rounding does not
    // pile up and a rubber stretch unwinds exactly as the finger returns.
    m_ContentStart = m_Content->anchoredPosition();
    m_Dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e)
{
    RectTransform* v = viewport();
    if (!m_Dragging || !m_Content || !v) return;
    Vec2 local;
    if (!v->ScreenToLocal(e.position, local)) return;
    Vec2 pos = m_ContentStart + (local - m_PointerStart);
    // The offset is measured from where the content is now, so the wanted position is passed as a
    // difference from that.
    Vec2 offset = CalculateOffset(pos - m_Content->anchoredPosition());
    // First put back at the end, then, if elastic, let out again by a damped amount: a finger 20
    // past the end of a 100-unit view shows the content about 9.9 past it.
    pos += offset;
    if (m_MovementType == MovementType::Elastic) {
        Bounds view = ViewBounds();
        for (int axis = 0; axis < 2; ++axis)
            if (At(offset, axis) != 0.0f) At(pos, axis) -= Rubber(At(offset, axis), At(view.size(), axis));
    }
    SetContentPosition(pos);
}

// The velocity is left as it is, for LateUpdate to glide with.
void ScrollRect::OnEndDrag(PointerEventData&) { m_Dragging = false; }

void ScrollRect::OnScroll(PointerEventData& e)
{
    if (!m_Content || !isActiveAndEnabled()) return;
    m_Velocity = {};
    // The wheel turned away from the player shows what is above: the content goes down.
    float amount = -e.scrollDelta * m_ScrollSensitivity;
    Vec2 pos = m_Content->anchoredPosition();
    // With both axes on, the wheel moves only the vertical one. One notch of +1 at sensitivity 100
    // lowers the content by 100. Elastic content may go past its end here and is sprung back in
    // LateUpdate.
    if (m_Vertical) pos.y += amount;
    else pos.x -= amount;
    if (m_MovementType == MovementType::Clamped) pos += CalculateOffset(pos - m_Content->anchoredPosition());
    SetContentPosition(pos);
}

void ScrollRect::LateUpdate()
{
    RectTransform* c = m_Content.Get();
    if (!c) return;
    const float dt = Time::unscaledDeltaTime;
    const Vec2 start = c->anchoredPosition();
    if (!m_Dragging && dt > 0.0f) {
        Vec2 offset = CalculateOffset({});
        Vec2 pos = start;
        for (int axis = 0; axis < 2; ++axis) {
            if (!AxisOn(axis)) {
                At(m_Velocity, axis) = 0.0f;
                continue;
            }
            float& v = At(m_Velocity, axis);
            // Past an end the spring takes over the glide's velocity, so a flick runs slightly
            // over the end before returning.
            if (m_MovementType == MovementType::Elastic && At(offset, axis) != 0.0f) {
                At(pos, axis) = SpringTowards(At(pos, axis), At(pos, axis) + At(offset, axis), v, m_Elasticity, dt);
                if (std::abs(v) < 1.0f) v = 0.0f;
            } else if (m_Inertia) {
                // The power of dt makes slowing independent of frame rate: at a rate of 0.135, a
                // speed of 1000 is 135 after one second.
                v *= std::pow(m_DecelerationRate, dt);
                if (std::abs(v) < 1.0f) v = 0.0f;
                At(pos, axis) += v * dt;
            } else {
                v = 0.0f;
            }
        }
        if (m_MovementType == MovementType::Clamped) {
            // The content still sits at start, so the proposed move is passed as a difference. The
            // velocity on a stopped axis is cleared, or it would keep pushing against the end.
            Vec2 back = CalculateOffset(pos - start);
            pos += back;
            for (int axis = 0; axis < 2; ++axis)
                if (At(back, axis) != 0.0f) At(m_Velocity, axis) = 0.0f;
        }
        SetContentPosition(pos);
    }
    if (m_Dragging && m_Inertia && dt > 0.0f && m_HasPrev) {
        // The flick speed follows the finger, smoothed over a few frames.
        Vec2 now = (c->anchoredPosition() - m_PrevPosition) / dt;
        // At dt 0.02 the speed moves a fifth of the way to the new reading; a frame of 0.1 s or
        // longer takes it over whole.
        float k = std::min(1.0f, dt * 10.0f);
        m_Velocity = m_Velocity + (now - m_Velocity) * k;
    }
    Vec2 end = c->anchoredPosition();
    // Compares with the end of the previous LateUpdate, so drag, wheel and code moves are all
    // reported, once per frame. The first run only records. As end was read before the handlers
    // run, a move they make is reported next time.
    if (m_HasPrev && !(end == m_PrevPosition)) m_OnValueChanged.Invoke(verticalNormalizedPosition());
    m_PrevPosition = end;
    m_HasPrev = true;
}

void ScrollRect::OnDisable()
{
    // Without this, a drag cut short by disabling would leave the flag set, and LateUpdate would
    // skip gliding and springing afterwards.
    m_Dragging = false;
    m_Velocity = {};
}

} // namespace eng::ui

namespace eng {

void FieldCodec<ui::ScrollRect::MovementType>::Read(ui::ScrollRect::MovementType& v, const Json& j, LoadContext& c)
{
    using M = ui::ScrollRect::MovementType;
    // These strings are the spellings templates use, so renaming one breaks the templates that
    // hold it.
    ReadUIEnum(v, j, c, {{"Unrestricted", M::Unrestricted}, {"Elastic", M::Elastic}, {"Clamped", M::Clamped}});
}

} // namespace eng
