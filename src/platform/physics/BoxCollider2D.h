#pragma once

#include "platform/physics/Collider2D.h"

namespace eng {

// A rectangle of `size` centred on `offset`; `edgeRadius` rounds its corners (and grows it by that much).
class BoxCollider2D : public Collider2D {
    INKFROG_COMPONENT(BoxCollider2D, Collider2D)
public:
    static void Reflect(TypeBuilder<BoxCollider2D>& t);

    Vec2 size() const { return m_Size; }
    void SetSize(Vec2 size);
    float edgeRadius() const { return m_EdgeRadius; }
    void SetEdgeRadius(float radius);

protected:
    void CreateShapes(const ShapePlacement& placement) override;

private:
    Vec2 m_Size{1, 1};
    float m_EdgeRadius = 0.0f;
};

} // namespace eng
