/*
 * Builds a Box2D weld joint from two spring settings and the anchors the base class resolves. Each
 * setter clamps its value and, if that changes the setting, has the joint built again, which takes
 * the bodies' angle at that moment as the new rest angle.
 */
#include "platform/physics/FixedJoint2D.h"

#include <algorithm>

#include <box2d/box2d.h>

namespace eng {

void FixedJoint2D::Reflect(TypeBuilder<FixedJoint2D>& t)
{
    t.Field("m_Frequency", &FixedJoint2D::m_Frequency);
    t.Field("m_DampingRatio", &FixedJoint2D::m_DampingRatio);
}

void FixedJoint2D::SetFrequency(float hz)
{
    hz = std::max(hz, 0.0f);
    if (hz == m_Frequency) return;
    m_Frequency = hz;
    Rebuild();
}

void FixedJoint2D::SetDampingRatio(float ratio)
{
    ratio = std::clamp(ratio, 0.0f, 1.0f);
    if (ratio == m_DampingRatio) return;
    m_DampingRatio = ratio;
    Rebuild();
}

b2Joint* FixedJoint2D::CreateJoint(b2World& world, b2Body* connected, b2Body* own)
{
    b2WeldJointDef def;
    def.bodyA = connected;
    def.bodyB = own;
    ResolveAnchors(connected, own, def.localAnchorA.x, def.localAnchorA.y, def.localAnchorB.x, def.localAnchorB.y);
    // Holds the bodies turned as they are now.
    def.referenceAngle = own->GetAngle() - connected->GetAngle();
    def.collideConnected = m_EnableCollision;
    def.stiffness = 0.0f;
    def.damping = 0.0f;
    // At frequency 0 both values stay 0, which Box2D takes as a rigid weld. The formula uses the
    // bodies' inertia, so their masses must be current by now.
    if (m_Frequency > 0.0f) b2AngularStiffness(def.stiffness, def.damping, m_Frequency, m_DampingRatio, connected, own);
    return world.CreateJoint(&def);
}

INKFROG_REGISTER_COMPONENT(FixedJoint2D)

} // namespace eng
