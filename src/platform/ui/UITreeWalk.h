#pragma once

#include <functional>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace eng::ui {

// One object of a UI tree as the walk reaches it, with what its ancestors pass down.
struct UIWalkNode {
    GameObject* object = nullptr;
    UIPlacement placement;
    float alpha = 1.0f;          // canvas groups' alpha product
    bool blocksRaycasts = true;  // no group above lets touches through
    bool interactable = true;    // no group above forbids interaction
    int depth = 0;               // 0 for the root
    bool clipped = false;        // a mask above (or on) the object limits it to `clip`
    Rect clip;                   // canvas units, upright
    bool hideGraphics = false;   // a mask on the object that does not show its own graphic
};

// Upright bounds of a placement's box in canvas units.
Rect CanvasBounds(const UIPlacement& placement);
// The overlap of two rectangles (zero size when they do not meet).
Rect Intersect(const Rect& a, const Rect& b);

// Visits the active objects of a tree depth-first in drawing order (an object, then its children
// in sibling order), so later visits are in front of earlier ones. `enter` returns false to skip
// the object's children; `leave` (optional) runs after an entered object's children.
void WalkUITree(GameObject& root, const UIPlacement& rootPlacement, const std::function<bool(const UIWalkNode&)>& enter,
                const std::function<void(const UIWalkNode&)>& leave = {});

} // namespace eng::ui
