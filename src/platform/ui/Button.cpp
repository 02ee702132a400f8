/*
 * Turns pointer events into a click call, a state tint and a press shrink. Pointer down, pointer
 * up and SetInteractable change the pressed flag and refresh the tint, and Update then moves the
 * shrink in or out to follow the flag. A shrink lasts from the pointer down that records the base
 * scale until the blend is back at zero, the button is disabled, or other code is found to have
 * changed the scale.
 */
#include "platform/ui/Button.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIFields.h"

namespace eng::ui {

INKFROG_REGISTER_COMPONENT(Button)

namespace {
// Seconds the press shrink takes to go in or out.
constexpr float PRESS_ANIMATION_SECONDS = 0.08f;
} // namespace

void Button::Reflect(TypeBuilder<Button>& t)
{
    UIField(t, "m_Interactable", &Button::m_Interactable);
    UIField(t, "m_OnClick", &Button::m_OnClick);
    UIField(t, "m_TargetGraphic", &Button::m_TargetGraphic);
    UIField(t, "m_NormalColor", &Button::m_NormalColor);
    UIField(t, "m_PressedColor", &Button::m_PressedColor);
    UIField(t, "m_DisabledColor", &Button::m_DisabledColor);
    UIField(t, "m_PressScale", &Button::m_PressScale);
    UIField(t, "m_DisabledSprite", &Button::m_DisabledSprite);
    t.Method("SetInteractable", &Button::SetInteractable);
    t.Method("Press", &Button::Press);
}

void Button::SetInteractable(bool on)
{
    m_Interactable = on;
    if (!on) {
        // Dropping the press lets Update ease the shrink back out without waiting for a pointer
        // up.
        m_Pressed = false;
    }
    ApplyTint();
}

bool Button::IsInteractable() const
{
    return m_Interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

Graphic* Button::targetGraphic() const
{
    if (Graphic* g = m_TargetGraphic.Get()) return g;
    return gameObject().GetComponent<Graphic>();
}

void Button::Press()
{
    if (IsInteractable()) m_OnClick.Invoke();
}

void Button::OnPointerDown(PointerEventData& e)
{
    e.used = true;
    if (!IsInteractable()) return;
    m_Pressed = true;
    // A press during the ease-out keeps the base already recorded. Reading the transform at that
    // point would take a shrunk scale as the new base, and quick repeated taps would leave the
    // button smaller.
    if (!m_Scaling) {
        m_BaseScale = transform().localScale();
        m_WrittenScale = m_BaseScale;
        m_PressBlend = 0.0f;
        m_Scaling = true;
    }
    ApplyTint();
}

void Button::OnPointerUp(PointerEventData&)
{
    m_Pressed = false;
    ApplyTint();
}

void Button::OnPointerClick(PointerEventData& e)
{
    e.used = true;
    // The tap is taken either way: a disabled button must not let it through.
    if (IsInteractable()) m_OnClick.Invoke();
}

void Button::OnEnable() { ApplyTint(); }

void Button::OnDisable()
{
    m_Pressed = false;
    // Puts the scale back at once, because the ease-out in Update does not run while the component
    // is disabled.
    ReleaseScale();
    if (Graphic* g = targetGraphic()) g->SetStateTint(Color::White());
    if (auto* img = dynamic_cast<Image*>(targetGraphic()); img && m_SwappedSprite) img->SetOverrideSprite({});
    m_SwappedSprite = false;
}

void Button::Update()
{
    // A canvas group above can change what is allowed without calling this button, so the look is
    // worked out again here.
    ApplyTint();
    if (!m_Scaling) return;
    // Someone else (a tween) took over the scale: leave it to them.
    if (!(transform().localScale() == m_WrittenScale)) {
        m_Scaling = false;
        m_PressBlend = 0.0f;
        return;
    }
    float step = Time::unscaledDeltaTime / PRESS_ANIMATION_SECONDS;
    m_PressBlend = std::clamp(m_PressBlend + (m_Pressed ? step : -step), 0.0f, 1.0f);
    // A frame of 0.04 s moves the blend by 0.5, and with a press scale of 0.95 that gives k =
    // 0.975.
    float k = 1.0f + (m_PressScale - 1.0f) * m_PressBlend;
    m_WrittenScale = m_BaseScale * k;
    transform().SetLocalScale(m_WrittenScale);
    // The blend has reached zero, so the line above has just written the base scale itself and the
    // next press may record a new one.
    if (!m_Pressed && m_PressBlend <= 0.0f) m_Scaling = false;
}

void Button::ReleaseScale()
{
    // The base is restored just when the transform still holds the last value written here, so a
    // scale set by other code survives.
    if (m_Scaling && transform().localScale() == m_WrittenScale) transform().SetLocalScale(m_BaseScale);
    m_Scaling = false;
    m_PressBlend = 0.0f;
}

void Button::ApplyTint()
{
    Graphic* g = targetGraphic();
    if (!g) return;
    const bool usable = IsInteractable();
    auto* img = dynamic_cast<Image*>(g);
    const bool swap = !usable && img && !m_DisabledSprite.empty();
    // Comparing with the remembered state changes the override when the state flips instead of on
    // each frame's call.
    if (img && swap != m_SwappedSprite) {
        img->SetOverrideSprite(swap ? m_DisabledSprite : Sprite());
        m_SwappedSprite = swap;
    }
    if (!usable) g->SetStateTint(swap ? m_NormalColor : m_DisabledColor);
    else g->SetStateTint(m_Pressed ? m_PressedColor : m_NormalColor);
}

} // namespace eng::ui
