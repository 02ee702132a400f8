#pragma once

#include "platform/core/Reflection.h"
#include "platform/math/Rect.h"
#include "platform/math/Vec.h"
#include "platform/ui/UIMatrix.h"

namespace eng::ui {

class Canvas;

// Where an element sits and how big it is, in canvas units (y up). The element's box is given
// relative to its parent's box: the anchors (0..1 across the parent, min and max) pick a point or
// a stretched area of the parent; the size delta adds to the stretched area's size; the pivot
// (0..1 across the element) is the point placed at the anchors plus the anchored position, and
// the point it scales and rotates about. The object's Transform gives scale, rotation and an
// extra offset added to the anchored position (template "position"), so tweens may use either.
//
// An object inside a canvas without a RectTransform fills its parent exactly.
//
// Template fields: "m_AnchorMin", "m_AnchorMax", "m_Pivot", "m_AnchoredPosition", "m_SizeDelta"
// (or without the "m_" prefix, lower-case first letter).
class RectTransform : public Component {
    INKFROG_COMPONENT(RectTransform, Component)
public:
    enum class Axis { Horizontal, Vertical };

    static void Reflect(TypeBuilder<RectTransform>& t);

    Vec2 anchorMin() const { return m_AnchorMin; }
    Vec2 anchorMax() const { return m_AnchorMax; }
    Vec2 pivot() const { return m_Pivot; }
    Vec2 anchoredPosition() const { return m_AnchoredPosition; }
    Vec2 sizeDelta() const { return m_SizeDelta; }
    void SetAnchorMin(Vec2 v) { m_AnchorMin = v; }
    void SetAnchorMax(Vec2 v) { m_AnchorMax = v; }
    void SetAnchors(Vec2 min, Vec2 max) { m_AnchorMin = min; m_AnchorMax = max; }
    void SetPivot(Vec2 v) { m_Pivot = v; }
    void SetAnchoredPosition(Vec2 v) { m_AnchoredPosition = v; }
    void SetSizeDelta(Vec2 v) { m_SizeDelta = v; }
    // Makes the size along one axis `size` whatever the anchors stretch.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Fills the parent with the given margins (left, right, bottom, top) in canvas units.
    void Stretch(float left = 0.0f, float right = 0.0f, float bottom = 0.0f, float top = 0.0f);
    // Distances of the box's edges from the anchor area's edges (bottom-left, top-right).
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);

    // The box in the element's own units, relative to its pivot.
    Rect rect() const;
    Vec2 size() const { return rect().Size(); }
    // Element units to canvas units.
    UIMatrix localToCanvas() const;
    // Corners in canvas units: bottom-left, top-left, top-right, bottom-right.
    void GetCanvasCorners(Vec2 (&corners)[4]) const;
    // Same as GetCanvasCorners (the canvas is this UI's world).
    void GetWorldCorners(Vec2 (&corners)[4]) const { GetCanvasCorners(corners); }
    // Axis-aligned bounds of the corners, in canvas units and in output pixels (y down).
    Rect canvasRect() const;
    Rect screenRect() const;
    // The pivot in canvas units and in output pixels.
    Vec2 canvasPosition() const;
    Vec2 screenPosition() const;
    // Places the pivot at a canvas point (changes the anchored position).
    void SetCanvasPosition(Vec2 canvasPoint);

    bool ContainsScreenPoint(Vec2 screenPoint) const;
    // Output pixels to the element's own units; false when the element has zero scale.
    bool ScreenToLocal(Vec2 screenPoint, Vec2& local) const;

    // The canvas this element is drawn by (the outermost one above it); null outside a canvas.
    Canvas* canvas() const;

private:
    Vec2 m_AnchorMin{0.5f, 0.5f};
    Vec2 m_AnchorMax{0.5f, 0.5f};
    Vec2 m_Pivot{0.5f, 0.5f};
    Vec2 m_AnchoredPosition{};
    Vec2 m_SizeDelta{100.0f, 100.0f};
};

// Where an element ended up: its box in its own units and the map from those to the canvas.
struct UIPlacement {
    Rect rect;
    UIMatrix toCanvas;
};

// Placement of any object of a UI tree, with or without a RectTransform (see above).
UIPlacement ResolvePlacement(const GameObject& object);
// Placement of a child given its parent's (walks down a tree without climbing again).
UIPlacement ChildPlacement(const UIPlacement& parent, const GameObject& child);
// Placement of a top-level element filling a canvas of the given size (canvas units).
UIPlacement RootPlacement(const GameObject& object, Vec2 canvasSize);

} // namespace eng::ui
