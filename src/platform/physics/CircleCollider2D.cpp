/*
 * Turns a radius and offset into one circle in body space, and reports a shape change only when
 * the clamped radius differs.
 */
#include "platform/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

namespace eng {

void CircleCollider2D::Reflect(TypeBuilder<CircleCollider2D>& t) { t.Field("m_Radius", &CircleCollider2D::m_Radius); }

void CircleCollider2D::SetRadius(float radius)
{
    radius = std::max(radius, 0.0f);
    if (radius == m_Radius) return;
    m_Radius = radius;
    ShapeChanged();
}

void CircleCollider2D::CreateShapes(const ShapePlacement& placement)
{
    // A radius of 0.5 under scale (2, -3) becomes 1.5.
    const float scale = std::max(std::fabs(placement.scale.x), std::fabs(placement.scale.y));
    AddCircle(placement.Apply(m_Offset), m_Radius * scale);
}

INKFROG_REGISTER_COMPONENT(CircleCollider2D)

} // namespace eng
