#pragma once

#include "platform/core/Event.h"
#include "platform/core/Reflection.h"
#include "platform/input/PointerEvents.h"
#include "platform/ui/RectTransform.h"

namespace eng::ui {

// A scroll view: its content (a child of the viewport, usually sized by a layout) moves under a
// finger drag or the mouse wheel, keeps gliding after a flick (inertia, slowing by
// decelerationRate per second), and, when pulled past an end, stretches like rubber and springs
// back (Elastic; Clamped stops at the ends; Unrestricted never stops). Vertical by default.
//
// Positions: normalizedPosition 0 shows the content's bottom (or left) end, 1 its top (or
// right); with content no longer than the view (nothing to scroll) it reads 1.
//
// Put a Mask on the viewport to clip the content. onValueChanged runs with the vertical
// normalized position whenever the content moved.
//
// Template fields: "m_Content", "m_Viewport" (paths to RectTransforms; the viewport is this
// object when not set), "m_Horizontal", "m_Vertical", "m_MovementType" ("Unrestricted",
// "Elastic", "Clamped"), "m_Elasticity" (seconds to spring back), "m_Inertia",
// "m_DecelerationRate", "m_ScrollSensitivity" (canvas units per wheel notch), "m_OnValueChanged".
class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
    INKFROG_COMPONENT(ScrollRect, Component)
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    static void Reflect(TypeBuilder<ScrollRect>& t);

    RectTransform* content() const { return m_Content.Get(); }
    void SetContent(RectTransform* c) { m_Content = c; }
    RectTransform* viewport() const;
    void SetViewport(RectTransform* v) { m_Viewport = v; }
    void SetAxes(bool horizontal, bool vertical)
    {
        m_Horizontal = horizontal;
        m_Vertical = vertical;
    }
    MovementType movementType() const { return m_MovementType; }
    void SetMovementType(MovementType t) { m_MovementType = t; }
    void SetElasticity(float seconds) { m_Elasticity = seconds; }
    void SetInertia(bool on) { m_Inertia = on; }
    void SetDecelerationRate(float rate) { m_DecelerationRate = rate; }
    void SetScrollSensitivity(float units) { m_ScrollSensitivity = units; }
    bool isDragging() const { return m_Dragging; }
    // Content speed in canvas units per second.
    Vec2 velocity() const { return m_Velocity; }
    void SetVelocity(Vec2 v) { m_Velocity = v; }
    void StopMovement() { m_Velocity = {}; }

    Vec2 normalizedPosition() const { return {NormalizedOnAxis(0), NormalizedOnAxis(1)}; }
    void SetNormalizedPosition(Vec2 p);
    float verticalNormalizedPosition() const { return NormalizedOnAxis(1); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedOnAxis(1, v); }
    float horizontalNormalizedPosition() const { return NormalizedOnAxis(0); }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedOnAxis(0, v); }
    Event<float>& onValueChanged() { return m_OnValueChanged; }

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Bounds {
        Vec2 min, max;
        Vec2 size() const { return max - min; }
    };
    bool AxisOn(int axis) const { return axis == 0 ? m_Horizontal : m_Vertical; }
    Bounds ViewBounds() const;
    // The content's box in the viewport's units (grown to the view's size when smaller).
    Bounds ContentBounds() const;
    // How far the content, moved by delta, would have to move back to sit inside the view.
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentPosition(Vec2 p);
    float NormalizedOnAxis(int axis) const;
    void SetNormalizedOnAxis(int axis, float v);

    Ref<RectTransform> m_Content;
    Ref<RectTransform> m_Viewport;
    bool m_Horizontal = false;
    bool m_Vertical = true;
    MovementType m_MovementType = MovementType::Elastic;
    float m_Elasticity = 0.1f;
    bool m_Inertia = true;
    float m_DecelerationRate = 0.135f;
    float m_ScrollSensitivity = 100.0f;
    Event<float> m_OnValueChanged;

    bool m_Dragging = false;
    Vec2 m_PointerStart;
    Vec2 m_ContentStart;
    Vec2 m_Velocity;
    Vec2 m_PrevPosition;
    bool m_HasPrev = false;
};

} // namespace eng::ui

namespace eng {
template <>
struct FieldCodec<ui::ScrollRect::MovementType> {
    static void Read(ui::ScrollRect::MovementType& v, const Json& j, LoadContext& c);
};
} // namespace eng
