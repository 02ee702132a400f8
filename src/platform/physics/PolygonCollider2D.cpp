/*
 * Cuts an outline of points into convex pieces, caches them until the points differ, and adds each
 * piece as a polygon of at most eight corners.
 */
#include "platform/physics/PolygonCollider2D.h"

#include "platform/physics/ConvexDecomposition.h"

namespace eng {

void PolygonCollider2D::Reflect(TypeBuilder<PolygonCollider2D>& t) { t.Field("m_Points", &PolygonCollider2D::m_Points); }

void PolygonCollider2D::SetPoints(std::vector<Vec2> points)
{
    // Setting equal points returns early, without reporting a shape change.
    if (points == m_Points) return;
    m_Points = std::move(points);
    ShapeChanged();
}

const std::vector<std::vector<Vec2>>& PolygonCollider2D::convexPieces() const
{
    // Templates write m_Points directly, so the cache is checked against the points themselves.
    if (!m_PiecesValid || m_PiecesOf != m_Points) {
        m_Pieces = DecomposeConvex(m_Points, 8);
        m_PiecesOf = m_Points;
        m_PiecesValid = true;
    }
    return m_Pieces;
}

void PolygonCollider2D::CreateShapes(const ShapePlacement& placement)
{
    Vec2 corners[8];
    for (const auto& piece : convexPieces()) {
        int n = 0;
        for (Vec2 p : piece) {
            if (n == 8) break;
            // The offset is added before the placement, so the placement acts on it too.
            corners[n++] = placement.Apply(m_Offset + p);
        }
        AddPolygon(corners, n);
    }
}

INKFROG_REGISTER_COMPONENT(PolygonCollider2D)

} // namespace eng
