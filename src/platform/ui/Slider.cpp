/*
 * Keeps a number within a range and shows it by moving the anchors of a fill and a handle, or by
 * an image's fill amount. Changes made by code or pointer end up in Set, which cleans the value,
 * stores it, updates the visuals and then notifies. Pointer events are first turned into a 0..1
 * position along the track. OnEnable tidies values loaded from a template without notifying.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIFields.h"

namespace eng::ui {

INKFROG_REGISTER_COMPONENT(Slider)

void Slider::Reflect(TypeBuilder<Slider>& t)
{
    UIField(t, "m_MinValue", &Slider::m_MinValue);
    UIField(t, "m_MaxValue", &Slider::m_MaxValue);
    UIField(t, "m_Value", &Slider::m_Value);
    UIField(t, "m_WholeNumbers", &Slider::m_WholeNumbers);
    UIField(t, "m_Direction", &Slider::m_Direction);
    UIField(t, "m_FillRect", &Slider::m_FillRect);
    UIField(t, "m_HandleRect", &Slider::m_HandleRect);
    UIField(t, "m_Interactable", &Slider::m_Interactable);
    UIField(t, "m_OnValueChanged", &Slider::m_OnValueChanged);
    t.Method("SetValue", &Slider::SetValue);
}

float Slider::Clean(float v) const
{
    // The bounds may be given in reverse, and std::clamp needs them in order.
    float lo = std::min(m_MinValue, m_MaxValue), hi = std::max(m_MinValue, m_MaxValue);
    // NaN would pass through the clamp, and as it never equals itself, each Set would count as a
    // change.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (m_WholeNumbers) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify)
{
    v = Clean(v);
    bool changed = v != m_Value;
    m_Value = v;
    // Runs even when the value is unchanged, because a new range moves the same value to another
    // place. The value is stored before handlers run, so they read the new one.
    UpdateVisuals();
    if (changed && notify) m_OnValueChanged.Invoke(v);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::SetMinValue(float v)
{
    m_MinValue = v;
    // Setting the same value again fits it to the new range: 3 with a new minimum of 5 becomes 5
    // and notifies.
    Set(m_Value, true);
}

void Slider::SetMaxValue(float v)
{
    m_MaxValue = v;
    Set(m_Value, true);
}

void Slider::SetWholeNumbers(bool on)
{
    m_WholeNumbers = on;
    Set(m_Value, true);
}

void Slider::SetDirection(Direction d)
{
    m_Direction = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* r)
{
    m_FillRect = r;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r)
{
    m_HandleRect = r;
    UpdateVisuals();
}

float Slider::normalizedValue() const
{
    // Equal bounds would divide by zero. Reversed ones work: from 10 to 0, a value of 2.5 gives
    // 0.75.
    if (m_MaxValue == m_MinValue) return 0.0f;
    return std::clamp((m_Value - m_MinValue) / (m_MaxValue - m_MinValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) { SetValue(m_MinValue + (m_MaxValue - m_MinValue) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::UpdateVisuals()
{
    const float t = normalizedValue();
    const bool horizontal = m_Direction == Direction::LeftToRight || m_Direction == Direction::RightToLeft;
    const bool reversed = m_Direction == Direction::RightToLeft || m_Direction == Direction::TopToBottom;
    if (RectTransform* fill = m_FillRect.Get()) {
        auto* img = fill->gameObject().GetComponent<Image>();
        if (img && img->type() == Image::Type::Filled) {
            // Only the amount is passed on; the slider's direction has no effect on a filled
            // image.
            img->SetFillAmount(t);
        } else {
            Vec2 amin{0.0f, 0.0f}, amax{1.0f, 1.0f};
            float& lo = horizontal ? amin.x : amin.y;
            float& hi = horizontal ? amax.x : amax.y;
            // At t 0.3 the fill spans 0..0.3, or 0.7..1 when reversed. Across the track it is
            // always anchored 0..1.
            if (reversed) lo = 1.0f - t;
            else hi = t;
            fill->SetAnchors(amin, amax);
        }
    }
    if (RectTransform* handle = m_HandleRect.Get()) {
        Vec2 amin = handle->anchorMin(), amax = handle->anchorMax();
        float at = reversed ? 1.0f - t : t;
        // Both anchors meet at one point, so the handle keeps its size along the track; its
        // anchors on the other axis are left alone.
        if (horizontal) amin.x = amax.x = at;
        else amin.y = amax.y = at;
        handle->SetAnchors(amin, amax);
    }
}

bool Slider::Usable() const
{
    return m_Interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

void Slider::SetFromPointer(Vec2 screen)
{
    // The track is the handle's (or the fill's) parent: where the value's 0..1 runs.
    const RectTransform* track = nullptr;
    // The handle's parent is preferred to the fill's. The parent is measured because the handle
    // and fill themselves move with the value.
    for (RectTransform* r : {m_HandleRect.Get(), m_FillRect.Get()})
        if (r && r->transform().parent())
            if ((track = r->transform().parent()->gameObject().GetComponent<RectTransform>())) break;
    if (!track) track = gameObject().GetComponent<RectTransform>();
    if (!track) return;
    Vec2 local;
    if (!track->ScreenToLocal(screen, local)) return;
    Rect r = track->rect();
    const bool horizontal = m_Direction == Direction::LeftToRight || m_Direction == Direction::RightToLeft;
    float len = horizontal ? r.w : r.h;
    if (len <= 0.0f) return;
    // The box is relative to its pivot, so its low edge is subtracted: width 200 with a centred
    // pivot starts at -100, and local x 50 gives 0.75. Points beyond the track are clamped in
    // SetNormalizedValue.
    float t = horizontal ? (local.x - r.x) / len : (local.y - r.y) / len;
    if (m_Direction == Direction::RightToLeft || m_Direction == Direction::TopToBottom) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e)
{
    // Marked even when the slider cannot be changed at the moment.
    e.used = true;
    if (Usable()) SetFromPointer(e.position);
}

void Slider::OnBeginDrag(PointerEventData& e)
{
    if (Usable()) SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e)
{
    if (Usable()) SetFromPointer(e.position);
}

void Slider::OnEnable()
{
    // Values written by a template are tidied, without telling anyone.
    m_Value = Clean(m_Value);
    // Needed even if cleaning changed nothing, since loaded fields have not passed through Set.
    UpdateVisuals();
}

} // namespace eng::ui

namespace eng {

void FieldCodec<ui::Slider::Direction>::Read(ui::Slider::Direction& v, const Json& j, LoadContext& c)
{
    using D = ui::Slider::Direction;
    // Templates spell the direction with these strings, so they must stay unchanged.
    ReadUIEnum(v, j, c, {{"LeftToRight", D::LeftToRight}, {"RightToLeft", D::RightToLeft}, {"BottomToTop", D::BottomToTop}, {"TopToBottom", D::TopToBottom}});
}

} // namespace eng
