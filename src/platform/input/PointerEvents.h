#pragma once

#include "platform/math/Vec.h"

namespace eng {

class GameObject;

// What a pointer handler is told.
struct PointerEventData {
    Vec2 position;       // output pixels
    Vec2 pressPosition;  // where the press began
    Vec2 delta;          // movement since the last frame, in pixels
    float scrollDelta = 0.0f;
    GameObject* pointerPress = nullptr; // object that took the press
    GameObject* pointerDrag = nullptr;  // object being dragged
    GameObject* pointerCurrentRaycast = nullptr; // topmost object under the pointer now
    Vec2 worldPosition;  // the hit's world point, when the raycaster knows one
    bool dragging = false;
    bool used = false;
};

// Components implement these to receive pointer events; a handler anywhere up the parent chain of
// the object under the pointer receives the event (the nearest one).
struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData&) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData&) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData&) = 0; };
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData&) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData&) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData&) = 0; };
struct IScrollHandler { virtual ~IScrollHandler() = default; virtual void OnScroll(PointerEventData&) = 0; };

} // namespace eng
