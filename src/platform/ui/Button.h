#pragma once

#include "platform/core/Event.h"
#include "platform/core/Reflection.h"
#include "platform/input/PointerEvents.h"
#include "platform/math/Color.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace eng::ui {

// A tappable control. A tap (press and release over it) calls onClick when the button is
// interactable and no canvas group above it forbids interaction; otherwise the tap is swallowed,
// so a greyed-out button never lets the touch through to what lies behind it. While held it
// shrinks a little (pressScale) and tints its target graphic; when disabled the graphic takes
// the disabled tint.
//
// Template fields: "m_Interactable", "m_OnClick" (calls, see the template format),
// "m_TargetGraphic" (path to a graphic; the first graphic on the object when not set),
// "m_NormalColor", "m_PressedColor", "m_DisabledColor", "m_PressScale", "m_DisabledSprite" (a
// picture the target image shows instead of its own while disabled, e.g. the grey button; the
// disabled tint is not applied on top of it).
class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
    INKFROG_COMPONENT(Button, Component)
public:
    static void Reflect(TypeBuilder<Button>& t);

    Event<>& onClick() { return m_OnClick; }
    bool interactable() const { return m_Interactable; }
    void SetInteractable(bool on);
    // Interactable, and allowed by the canvas groups above.
    bool IsInteractable() const;
    bool isPressed() const { return m_Pressed; }
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* g) { m_TargetGraphic = g; }
    void SetDisabledSprite(Sprite s)
    {
        m_DisabledSprite = std::move(s);
        ApplyTint();
    }
    float pressScale() const { return m_PressScale; }
    void SetPressScale(float s) { m_PressScale = s; }
    void SetColors(Color normal, Color pressed, Color disabled)
    {
        m_NormalColor = normal;
        m_PressedColor = pressed;
        m_DisabledColor = disabled;
    }

    // Calls onClick as a tap would (when interactable).
    void Press();

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ApplyTint();
    void ReleaseScale();

    bool m_Interactable = true;
    Event<> m_OnClick;
    Ref<Graphic> m_TargetGraphic;
    Color m_NormalColor = Color::White();
    Color m_PressedColor = Color(0.85f, 0.85f, 0.85f, 1.0f);
    Color m_DisabledColor = Color(0.6f, 0.6f, 0.6f, 0.6f);
    float m_PressScale = 0.95f;
    Sprite m_DisabledSprite;
    bool m_SwappedSprite = false;

    bool m_Pressed = false;
    // The press shrink: how far in (0..1), and the scale it started from.
    float m_PressBlend = 0.0f;
    Vec2 m_BaseScale{1.0f, 1.0f};
    Vec2 m_WrittenScale{1.0f, 1.0f};
    bool m_Scaling = false;
};

} // namespace eng::ui
