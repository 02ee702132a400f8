#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Reflection.h"
#include "platform/input/EventSystem.h"

namespace eng {

class Camera;
class Collider2D;

// Lets pointer events (press, drag, click) reach objects with 2D colliders: while enabled, the
// event system asks it what lies under the pointer, and it answers with the colliders containing
// the pointer's world point as seen through the camera on its object (the main camera when its
// object has none). Among several, the one whose renderer draws in front wins: later sorting
// layer, then higher sorting order, then nearer z. Trigger colliders count when
// Physics2D::queriesHitTriggers is on.
//
// Put it on the camera's object. Template fields: "m_EventMask" (layer mask; every layer but
// "Ignore Raycast" by default).
class Physics2DRaycaster : public Component, public IPointerRaycaster {
    INKFROG_COMPONENT(Physics2DRaycaster, Component)
public:
    static void Reflect(TypeBuilder<Physics2DRaycaster>& t);

    uint32_t eventMask() const { return m_EventMask; }
    void SetEventMask(uint32_t mask) { m_EventMask = mask; }

    void Raycast(Vec2 screenPosition, std::vector<RaycastResult>& results) override;

    void OnEnable() override;
    void OnDisable() override;

private:
    Camera* camera() const;

    uint32_t m_EventMask = ~(1u << 2);
    bool m_Added = false;
    std::vector<Collider2D*> m_Hits; // scratch, keeps its capacity
};

} // namespace eng
