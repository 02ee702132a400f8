#pragma once

#include "platform/core/Reflection.h"
#include "platform/math/Vec.h"

namespace eng::ui {
class RectTransform;
}

// One coin of the light coin effect of Catch Them All: it hops up from where the coin was
// caught, waits a moment, then flies to the coin counter near the top-right corner and goes
// back to its pool. Moves run on scaled game time (a paused run holds the coin where it is).
//
// Template fields: "rect" (its own rectangle; anchored at the bottom-left corner of the
// manager's rectangle, so an anchored position is a point of that rectangle).
class FlyingCoin : public eng::Component {
    INKFROG_COMPONENT(FlyingCoin, eng::Component)
public:
    // Where the coin counter is: this far in from the top-right corner, in canvas units.
    static constexpr float TARGET_INSET_X = 130.0f;
    static constexpr float TARGET_INSET_Y = 80.0f;
    static constexpr float HOP_HEIGHT = 250.0f;
    static constexpr int HOP_SPREAD = 250;
    static constexpr float HOP_SECONDS = 0.3f;
    static constexpr float PAUSE_SECONDS = 0.3f;
    static constexpr float FLIGHT_SECONDS = 0.5f;

    static void Reflect(eng::TypeBuilder<FlyingCoin>& t);

    eng::Ref<eng::ui::RectTransform> rect;

    // Starts at the viewport point (vx, vy: 0..1 from the bottom-left) of `canvas`.
    void Init(float vx, float vy, eng::ui::RectTransform* canvas);
    // The point it flies to in the end, for a canvas of that size.
    static eng::Vec2 TargetFor(eng::Vec2 canvasSize) { return {canvasSize.x - TARGET_INSET_X, canvasSize.y - TARGET_INSET_Y}; }

    void Awake() override;
    void OnDisable() override;

private:
    eng::Routine Fly(eng::Vec2 canvasSize);
    eng::ui::RectTransform* Rect();
};
