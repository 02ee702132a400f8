/*
 * Wraps a Box2D revolute joint with a motor and angle limits, in degrees outside and radians
 * inside. Each setter stores its value first and then passes it to the live joint if there is one;
 * otherwise CreateJoint reads the stored fields when both bodies exist.
 */
#include "platform/physics/HingeJoint2D.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "platform/physics/Box2DConvert.h"

namespace eng {

void HingeJoint2D::Reflect(TypeBuilder<HingeJoint2D>& t)
{
    t.Field("m_UseMotor", &HingeJoint2D::m_UseMotor);
    t.Field("m_MotorSpeed", &HingeJoint2D::m_MotorSpeed);
    t.Field("m_MaxMotorTorque", &HingeJoint2D::m_MaxMotorTorque);
    t.Field("m_UseLimits", &HingeJoint2D::m_UseLimits);
    t.Field("m_LowerAngle", &HingeJoint2D::m_LowerAngle);
    t.Field("m_UpperAngle", &HingeJoint2D::m_UpperAngle);
}

namespace {
b2RevoluteJoint* Revolute(b2Joint* j) { return static_cast<b2RevoluteJoint*>(j); }
} // namespace

// Motor and limits change on the live joint: rebuilding it would move the reference angle.
void HingeJoint2D::SetUseMotor(bool use)
{
    m_UseMotor = use;
    if (b2Joint* j = box2dJoint()) Revolute(j)->EnableMotor(use);
}

void HingeJoint2D::SetMotorSpeed(float degreesPerSecond)
{
    m_MotorSpeed = degreesPerSecond;
    if (b2Joint* j = box2dJoint()) Revolute(j)->SetMotorSpeed(ToRadians(degreesPerSecond));
}

void HingeJoint2D::SetMaxMotorTorque(float torque)
{
    // A negative torque becomes 0, which leaves the motor without any effect.
    m_MaxMotorTorque = std::max(torque, 0.0f);
    if (b2Joint* j = box2dJoint()) Revolute(j)->SetMaxMotorTorque(m_MaxMotorTorque);
}

void HingeJoint2D::SetUseLimits(bool use)
{
    m_UseLimits = use;
    if (b2Joint* j = box2dJoint()) Revolute(j)->EnableLimit(use);
}

void HingeJoint2D::SetLimits(float lowerDegrees, float upperDegrees)
{
    // Box2D asserts that lower does not exceed upper, so SetLimits(90, -45) stores -45 and 90.
    if (lowerDegrees > upperDegrees) std::swap(lowerDegrees, upperDegrees);
    m_LowerAngle = lowerDegrees;
    m_UpperAngle = upperDegrees;
    if (b2Joint* j = box2dJoint()) Revolute(j)->SetLimits(ToRadians(lowerDegrees), ToRadians(upperDegrees));
}

float HingeJoint2D::jointAngle() const
{
    // Measured from the reference angle, so it reads 0 right after a build; 0 is also the answer
    // while no joint exists.
    b2Joint* j = box2dJoint();
    return j ? ToDegrees(Revolute(j)->GetJointAngle()) : 0.0f;
}

float HingeJoint2D::jointSpeed() const
{
    b2Joint* j = box2dJoint();
    return j ? ToDegrees(Revolute(j)->GetJointSpeed()) : 0.0f;
}

b2Joint* HingeJoint2D::CreateJoint(b2World& world, b2Body* connected, b2Body* own)
{
    b2RevoluteJointDef def;
    def.bodyA = connected;
    def.bodyB = own;
    ResolveAnchors(connected, own, def.localAnchorA.x, def.localAnchorA.y, def.localAnchorB.x, def.localAnchorB.y);
    // This makes the present placement the zero of the angle. With the own body at 30 degrees and
    // the connected one at 10 the reference is 20; turning the own body to 50 then reads as 20.
    def.referenceAngle = own->GetAngle() - connected->GetAngle();
    def.collideConnected = m_EnableCollision;
    def.enableMotor = m_UseMotor;
    def.motorSpeed = ToRadians(m_MotorSpeed);
    def.maxMotorTorque = m_MaxMotorTorque;
    def.enableLimit = m_UseLimits;
    // Authored limits may come in either order.
    def.lowerAngle = ToRadians(std::min(m_LowerAngle, m_UpperAngle));
    // Loaded fields do not pass through SetLimits, so they are ordered here as well.
    def.upperAngle = ToRadians(std::max(m_LowerAngle, m_UpperAngle));
    return world.CreateJoint(&def);
}

INKFROG_REGISTER_COMPONENT(HingeJoint2D)

} // namespace eng
