#pragma once

#include <vector>

#include "platform/physics/Collider2D.h"

namespace eng {

// A closed outline of `points` (either winding). Concave outlines are split into convex pieces of
// at most eight corners; the split is worked out once per change of the points.
class PolygonCollider2D : public Collider2D {
    INKFROG_COMPONENT(PolygonCollider2D, Collider2D)
public:
    static void Reflect(TypeBuilder<PolygonCollider2D>& t);

    const std::vector<Vec2>& points() const { return m_Points; }
    void SetPoints(std::vector<Vec2> points);
    // Convex pieces of the outline, in the collider's own space (before offset and scale).
    const std::vector<std::vector<Vec2>>& convexPieces() const;

protected:
    void CreateShapes(const ShapePlacement& placement) override;

private:
    std::vector<Vec2> m_Points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    mutable std::vector<std::vector<Vec2>> m_Pieces;
    mutable std::vector<Vec2> m_PiecesOf; // the points m_Pieces was computed from
    mutable bool m_PiecesValid = false;
};

} // namespace eng
