#pragma once

#include <optional>
#include <span>

#include "platform/core/Reflection.h"
#include "platform/math/Vec.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"

// One solution stroke shown over the level: its outline, and a box-shaped touch area (a trigger
// tagged "Hint") that a player's stroke only has to cross to trace the hint.
class Hint : public eng::Component {
    INKFROG_COMPONENT(Hint, eng::Component)
public:
    static constexpr float TOUCH_MARGIN = 0.1f;
    static constexpr float MIN_TOUCH_SIZE = 0.1f;
    // Where the fingertip is in the tap mark's picture (the hand), from its centre.
    static constexpr eng::Vec2 TAP_MARK_FINGERTIP{-0.16f, 0.55f};

    static void Reflect(eng::TypeBuilder<Hint>& t);

    void Awake() override;

    // Shows the stroke (points in the hint's own space) and fits the touch area around it; a
    // single point is a tap, shown by the hand's fingertip on it.
    void SetData(std::span<const eng::Vec2> points);

    // Where a tap hint asks for the tap, in the world; nothing for a stroke.
    std::optional<eng::Vec2> TapPoint() const;

    eng::Ref<eng::LineRenderer> lineRenderer;
    eng::Ref<eng::BoxCollider2D> boxCollider;
    eng::Ref<eng::SpriteRenderer> tapMark; // on a child; optional
};
