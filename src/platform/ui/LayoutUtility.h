#pragma once

#include <vector>

#include "platform/core/GameObject.h"

namespace eng::ui {

class RectTransform;

// What an element asks of a layout along one axis (0 = width, 1 = height), in canvas units.
struct LayoutSizes {
    float min = 0.0f;
    float preferred = 0.0f;
    float flexible = 0.0f;
};

// From, in order: its layout group (the room its children need), else its text or picture,
// else nothing; then its LayoutElement's overrides. The preferred size is never below the minimum.
LayoutSizes GetLayoutSizes(const GameObject& element, int axis);

// The children a layout group arranges: active, with a RectTransform, not ignoring layout.
std::vector<RectTransform*> LayoutChildren(const GameObject& group);

// Places a child along one axis measured from the parent's left (axis 0) or top (axis 1) edge,
// anchoring it to that edge.
void SetChildAlongAxis(RectTransform& child, int axis, float fromEdge, float size);
// The same, keeping the child's current size.
void SetChildPositionAlongAxis(RectTransform& child, int axis, float fromEdge);

} // namespace eng::ui
