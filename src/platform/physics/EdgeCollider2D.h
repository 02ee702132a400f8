#pragma once

#include <vector>

#include "platform/physics/Collider2D.h"

namespace eng {

// An open chain of line segments through `points`, solid from both sides.
class EdgeCollider2D : public Collider2D {
    INKFROG_COMPONENT(EdgeCollider2D, Collider2D)
public:
    static void Reflect(TypeBuilder<EdgeCollider2D>& t);

    const std::vector<Vec2>& points() const { return m_Points; }
    void SetPoints(std::vector<Vec2> points);
    float edgeRadius() const { return m_EdgeRadius; }
    void SetEdgeRadius(float radius);

protected:
    void CreateShapes(const ShapePlacement& placement) override;

private:
    std::vector<Vec2> m_Points{{-0.5f, 0.0f}, {0.5f, 0.0f}};
    float m_EdgeRadius = 0.0f;
};

} // namespace eng
