#pragma once

#include "platform/physics/Collider2D.h"

namespace eng {

// A circle of `radius` around `offset`. Under an uneven scale the larger axis sets the radius.
class CircleCollider2D : public Collider2D {
    INKFROG_COMPONENT(CircleCollider2D, Collider2D)
public:
    static void Reflect(TypeBuilder<CircleCollider2D>& t);

    float radius() const { return m_Radius; }
    void SetRadius(float radius);

protected:
    void CreateShapes(const ShapePlacement& placement) override;

private:
    float m_Radius = 0.5f;
};

} // namespace eng
