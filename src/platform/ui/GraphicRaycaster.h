#pragma once

#include "platform/core/Reflection.h"
#include "platform/input/EventSystem.h"

namespace eng::ui {

class Canvas;
class Graphic;

// Lets touches reach a canvas: while enabled, the event system asks it what lies under the
// pointer and it answers with the frontmost graphic that catches touches (raycastTarget, not
// under a canvas group that lets touches through). Canvases are in front of the world; among
// canvases the overlay ones, then higher sorting orders, are in front.
//
// Put it on the canvas's object. Template fields: none.
class GraphicRaycaster : public Component, public IPointerRaycaster {
    INKFROG_COMPONENT(GraphicRaycaster, Component)
public:
    // Raycast priorities: every canvas is in front of the world's objects.
    static constexpr int PRIORITY_UI = 100;
    static constexpr int PRIORITY_ON_TOP = 200;

    void Raycast(Vec2 screenPosition, std::vector<RaycastResult>& results) override;
    // The frontmost touch-catching graphic of this canvas under a screen point; null when none.
    Graphic* RaycastTop(Vec2 screenPosition) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    Canvas* canvas() const;
};

} // namespace eng::ui
