#pragma once

#include <limits>

#include "platform/core/Reflection.h"
#include "platform/physics/PhysicsTypes.h"

class b2Body;
class b2Joint;
class b2World;

namespace eng {

class Rigidbody2D;

// Base of the joints. A joint ties the Rigidbody2D on its own object to `connectedBody`, or to a
// fixed point of the world when there is none. The Box2D joint is (re)built whenever both bodies
// exist, so it survives its bodies being switched off and on. A joint whose reaction exceeds
// `breakForce` or `breakTorque` breaks: it is destroyed at the end of the frame.
class Joint2D : public Component {
    INKFROG_COMPONENT(Joint2D, Component)
public:
    static void Reflect(TypeBuilder<Joint2D>& t);

    ~Joint2D() override;

    Rigidbody2D* attachedRigidbody() const;
    Rigidbody2D* connectedBody() const { return m_ConnectedRigidBody.Get(); }
    void SetConnectedBody(Rigidbody2D* body);
    bool enableCollision() const { return m_EnableCollision; }
    void SetEnableCollision(bool enable);
    float breakForce() const { return m_BreakForce; }
    void SetBreakForce(float force) { m_BreakForce = force; }
    float breakTorque() const { return m_BreakTorque; }
    void SetBreakTorque(float torque) { m_BreakTorque = torque; }

    // The joint is active in the physics world.
    bool isConnected() const { return m_Joint != nullptr; }
    bool isBroken() const { return m_Broken; }
    Vec2 reactionForce() const;   // of the last step
    float reactionTorque() const; // of the last step

    b2Joint* box2dJoint() const { return m_Joint; }

protected:
    // Builds the Box2D joint between `connected` (a body or the world's ground) and `own`.
    virtual b2Joint* CreateJoint(b2World& world, b2Body* connected, b2Body* own) = 0;
    // Call after changing a setting that the Box2D joint was built with.
    void Rebuild();

    void OnEnable() override;
    void OnDisable() override;

    Ref<Rigidbody2D> m_ConnectedRigidBody;
    bool m_EnableCollision = false;
    float m_BreakForce = std::numeric_limits<float>::infinity();
    float m_BreakTorque = std::numeric_limits<float>::infinity();

private:
    friend class Physics2D;
    bool TryCreate();
    void DestroyJoint();
    bool CheckBreak(float invDt);

    b2Joint* m_Joint = nullptr;
    Vec2 m_ReactionForce{};
    float m_ReactionTorque = 0.0f;
    bool m_Registered = false;
    bool m_Broken = false;
    int m_ListIndex = -1;
};

// A joint with an anchor on its own body and one on the connected body (in world space when there
// is none). With autoConfigureConnectedAnchor the connected anchor is taken, when the joint is
// built, as wherever the own anchor is then; setting the connected anchor by hand turns that off.
class AnchoredJoint2D : public Joint2D {
    INKFROG_COMPONENT(AnchoredJoint2D, Joint2D)
public:
    static void Reflect(TypeBuilder<AnchoredJoint2D>& t);

    Vec2 anchor() const { return m_Anchor; }
    void SetAnchor(Vec2 anchor);
    Vec2 connectedAnchor() const { return m_ConnectedAnchor; }
    void SetConnectedAnchor(Vec2 anchor);
    bool autoConfigureConnectedAnchor() const { return m_AutoConfigureConnectedAnchor; }
    void SetAutoConfigureConnectedAnchor(bool autoConfigure);

protected:
    // Anchors in Box2D body space, configuring the connected anchor first when asked to.
    void ResolveAnchors(b2Body* connected, b2Body* own, float& ax, float& ay, float& bx, float& by);

    Vec2 m_Anchor{};
    Vec2 m_ConnectedAnchor{};
    bool m_AutoConfigureConnectedAnchor = true;
};

} // namespace eng
