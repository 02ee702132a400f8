#pragma once

#include "platform/core/Event.h"
#include "platform/core/Reflection.h"
#include "platform/input/PointerEvents.h"
#include "platform/ui/RectTransform.h"

namespace eng::ui {

// A value between a minimum and a maximum shown by a fill (and a handle) and, when
// interactable, set by touching or dragging along it. The fill is either stretched by its
// anchors to the value's fraction or, when it is an Image of the Filled type, given that
// fraction as its fill amount (the ink bar). onValueChanged runs when the value really changes.
//
// Template fields: "m_MinValue", "m_MaxValue", "m_Value", "m_WholeNumbers", "m_Direction"
// ("LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"), "m_FillRect", "m_HandleRect"
// (paths to RectTransforms), "m_Interactable", "m_OnValueChanged".
class Slider : public Component, public IPointerDownHandler, public IBeginDragHandler, public IDragHandler {
    INKFROG_COMPONENT(Slider, Component)
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    static void Reflect(TypeBuilder<Slider>& t);

    float value() const { return m_Value; }
    // Kept within the range (and rounded with wholeNumbers); notifies when it changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float minValue() const { return m_MinValue; }
    float maxValue() const { return m_MaxValue; }
    // Changing the range keeps the value inside it.
    void SetMinValue(float v);
    void SetMaxValue(float v);
    // The value's place in the range, 0..1 (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    bool wholeNumbers() const { return m_WholeNumbers; }
    void SetWholeNumbers(bool on);
    Direction direction() const { return m_Direction; }
    void SetDirection(Direction d);
    bool interactable() const { return m_Interactable; }
    void SetInteractable(bool on) { m_Interactable = on; }
    void SetFillRect(RectTransform* r);
    void SetHandleRect(RectTransform* r);
    Event<float>& onValueChanged() { return m_OnValueChanged; }

    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEnable() override;

    // Brings the fill and the handle up to date with the value.
    void UpdateVisuals();

private:
    float Clean(float v) const;
    void Set(float v, bool notify);
    void SetFromPointer(Vec2 screen);
    bool Usable() const;

    float m_MinValue = 0.0f;
    float m_MaxValue = 1.0f;
    float m_Value = 0.0f;
    bool m_WholeNumbers = false;
    Direction m_Direction = Direction::LeftToRight;
    Ref<RectTransform> m_FillRect;
    Ref<RectTransform> m_HandleRect;
    bool m_Interactable = true;
    Event<float> m_OnValueChanged;
};

} // namespace eng::ui

namespace eng {
template <>
struct FieldCodec<ui::Slider::Direction> {
    static void Read(ui::Slider::Direction& v, const Json& j, LoadContext& c);
};
} // namespace eng
