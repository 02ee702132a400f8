/*
 * Turns a size, offset and edge radius into one four-cornered polygon in body space. The setters
 * clamp and compare first, and report a shape change only when the stored value really differs.
 */
#include "platform/physics/BoxCollider2D.h"

#include <algorithm>
#include <cmath>

namespace eng {

void BoxCollider2D::Reflect(TypeBuilder<BoxCollider2D>& t)
{
    t.Field("m_Size", &BoxCollider2D::m_Size);
    t.Field("m_EdgeRadius", &BoxCollider2D::m_EdgeRadius);
}

void BoxCollider2D::SetSize(Vec2 size)
{
    size = {std::max(size.x, 0.0f), std::max(size.y, 0.0f)};
    if (size == m_Size) return;
    m_Size = size;
    ShapeChanged();
}

void BoxCollider2D::SetEdgeRadius(float radius)
{
    radius = std::max(radius, 0.0f);
    if (radius == m_EdgeRadius) return;
    m_EdgeRadius = radius;
    ShapeChanged();
}

void BoxCollider2D::CreateShapes(const ShapePlacement& placement)
{
    // A size of (2, 1) gives half extents (1, 0.5), so the corners lie at the offset plus or minus
    // those.
    const Vec2 h{m_Size.x * 0.5f, m_Size.y * 0.5f};
    const Vec2 corners[4] = {
        placement.Apply(m_Offset + Vec2{-h.x, -h.y}),
        placement.Apply(m_Offset + Vec2{h.x, -h.y}),
        placement.Apply(m_Offset + Vec2{h.x, h.y}),
        placement.Apply(m_Offset + Vec2{-h.x, h.y}),
    };
    // The rounding has a single radius, so the larger axis scales it; fabs keeps it positive under
    // a mirrored scale.
    const float scale = std::max(std::fabs(placement.scale.x), std::fabs(placement.scale.y));
    AddPolygon(corners, 4, m_EdgeRadius * scale);
}

INKFROG_REGISTER_COMPONENT(BoxCollider2D)

} // namespace eng
