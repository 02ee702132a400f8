#include "platform/physics/EdgeCollider2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "platform/physics/Box2DConvert.h"

namespace eng {

void EdgeCollider2D::Reflect(TypeBuilder<EdgeCollider2D>& t)
{
    t.Field("m_Points", &EdgeCollider2D::m_Points);
    t.Field("m_EdgeRadius", &EdgeCollider2D::m_EdgeRadius);
}

void EdgeCollider2D::SetPoints(std::vector<Vec2> points)
{
    if (points == m_Points) return;
    m_Points = std::move(points);
    ShapeChanged();
}

void EdgeCollider2D::SetEdgeRadius(float radius)
{
    radius = std::max(radius, 0.0f);
    if (radius == m_EdgeRadius) return;
    m_EdgeRadius = radius;
    ShapeChanged();
}

// One two-sided segment per pair of points: Box2D's chains collide from one side only, and a line
// in this game must stop candy coming from either side. Points closer than Box2D's slop are merged.
void EdgeCollider2D::CreateShapes(const ShapePlacement& placement)
{
    const float scale = std::max(std::fabs(placement.scale.x), std::fabs(placement.scale.y));
    const float radius = m_EdgeRadius * scale;
    std::vector<b2Vec2> pts;
    pts.reserve(m_Points.size());
    for (Vec2 p : m_Points) {
        b2Vec2 v = ToB2(placement.Apply(m_Offset + p));
        if (pts.empty() || b2DistanceSquared(v, pts.back()) > b2_linearSlop * b2_linearSlop) pts.push_back(v);
    }
    if (pts.size() == 1 && radius > 0.0f) {
        AddCircle(FromB2(pts[0]), radius);
        return;
    }
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        b2EdgeShape edge;
        edge.SetTwoSided(pts[i], pts[i + 1]);
        if (radius > 0.0f) edge.m_radius = radius;
        AddShape(edge);
    }
}

INKFROG_REGISTER_COMPONENT(EdgeCollider2D)

} // namespace eng
