#pragma once

#include "platform/physics/Joint2D.h"

namespace eng {

// Lets its body turn about the anchor, which stays pinned to the connected anchor (a Box2D revolute
// joint). Optional motor (degrees per second, torque limit) and angle limits (degrees, of the body
// relative to the connected body, measured from their placement when the joint was built).
class HingeJoint2D : public AnchoredJoint2D {
    INKFROG_COMPONENT(HingeJoint2D, AnchoredJoint2D)
public:
    static void Reflect(TypeBuilder<HingeJoint2D>& t);

    bool useMotor() const { return m_UseMotor; }
    void SetUseMotor(bool use);
    float motorSpeed() const { return m_MotorSpeed; }
    void SetMotorSpeed(float degreesPerSecond);
    float maxMotorTorque() const { return m_MaxMotorTorque; }
    void SetMaxMotorTorque(float torque);

    bool useLimits() const { return m_UseLimits; }
    void SetUseLimits(bool use);
    float lowerAngle() const { return m_LowerAngle; }
    float upperAngle() const { return m_UpperAngle; }
    void SetLimits(float lowerDegrees, float upperDegrees);

    float jointAngle() const; // degrees
    float jointSpeed() const; // degrees per second

protected:
    b2Joint* CreateJoint(b2World& world, b2Body* connected, b2Body* own) override;

private:
    bool m_UseMotor = false;
    float m_MotorSpeed = 0.0f;
    float m_MaxMotorTorque = 10000.0f;
    bool m_UseLimits = false;
    float m_LowerAngle = 0.0f;
    float m_UpperAngle = 359.0f;
};

} // namespace eng
