#pragma once

#include "platform/physics/Joint2D.h"

namespace eng {

// Holds its body at a fixed placement relative to the connected body (a Box2D weld joint).
// `frequency` 0 is rigid; above 0 the turning is springy with `dampingRatio`.
class FixedJoint2D : public AnchoredJoint2D {
    INKFROG_COMPONENT(FixedJoint2D, AnchoredJoint2D)
public:
    static void Reflect(TypeBuilder<FixedJoint2D>& t);

    float frequency() const { return m_Frequency; }
    void SetFrequency(float hz);
    float dampingRatio() const { return m_DampingRatio; }
    void SetDampingRatio(float ratio);

protected:
    b2Joint* CreateJoint(b2World& world, b2Body* connected, b2Body* own) override;

private:
    float m_Frequency = 0.0f;
    float m_DampingRatio = 0.0f;
};

} // namespace eng
