#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Reflection.h"
#include "platform/physics/PhysicsTypes.h"

class b2Body;

namespace eng {

class Collider2D;

// A body of the physics world. The colliders on its object and on child objects (down to the next
// body) are its shapes. The body exists while the component is active and enabled; its velocity
// survives a deactivation (pooled objects), and `simulated = false` takes it and its colliders out
// of the world without forgetting anything.
class Rigidbody2D : public Component {
    INKFROG_COMPONENT(Rigidbody2D, Component)
public:
    static void Reflect(TypeBuilder<Rigidbody2D>& t);

    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return m_BodyType; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return m_BodyType == RigidbodyType2D::Kinematic; }
    void SetKinematic(bool kinematic) { SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }

    bool simulated() const { return m_Simulated; }
    void SetSimulated(bool simulated);

    // Mass: `mass` as set, or from the colliders' densities and areas with useAutoMass.
    float mass() const;
    void SetMass(float mass);
    bool useAutoMass() const { return m_UseAutoMass; }
    void SetUseAutoMass(bool autoMass);
    float inertia() const;
    Vec2 centerOfMass() const;      // local to the body
    Vec2 worldCenterOfMass() const;

    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    float angularVelocity() const; // degrees per second, counter-clockwise
    void SetAngularVelocity(float degreesPerSecond);
    Vec2 GetPointVelocity(Vec2 worldPoint) const;

    float drag() const { return m_LinearDrag; }
    void SetDrag(float drag);
    float angularDrag() const { return m_AngularDrag; }
    void SetAngularDrag(float drag);
    float gravityScale() const { return m_GravityScale; }
    void SetGravityScale(float scale);

    RigidbodyConstraints2D constraints() const { return m_Constraints; }
    void SetConstraints(RigidbodyConstraints2D constraints);
    bool freezeRotation() const { return HasFlag(m_Constraints, RigidbodyConstraints2D::FreezeRotation); }
    void SetFreezeRotation(bool freeze);

    CollisionDetectionMode2D collisionDetectionMode() const { return m_CollisionDetection; }
    void SetCollisionDetectionMode(CollisionDetectionMode2D mode);

    RigidbodySleepMode2D sleepMode() const { return m_SleepingMode; }
    void SetSleepMode(RigidbodySleepMode2D mode);
    bool IsAwake() const;
    bool IsSleeping() const { return !IsAwake(); }
    void WakeUp();
    void Sleep();

    // The body's placement; setting it teleports the body (and its transform) at once.
    Vec2 position() const;
    void SetPosition(Vec2 p);
    float rotation() const; // degrees
    void SetRotation(float degrees);

    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    void AddImpulse(Vec2 impulse) { AddForce(impulse, ForceMode2D::Impulse); }

    // Moves the body to the target during the next step (it sweeps and pushes what it meets).
    void MovePosition(Vec2 target);
    void MoveRotation(float degrees);

    // The colliders that make up the body now.
    const std::vector<Collider2D*>& attachedColliders() const { return m_Colliders; }
    int attachedColliderCount() const { return int(m_Colliders.size()); }

    // The Box2D body, while it exists (for code that needs more than this component offers).
    b2Body* box2dBody() const { return m_Body; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics2D;
    friend class Collider2D;
    friend class Joint2D;

    void CreateBody();
    void DestroyBody();
    void ApplyMass();
    void EnsureMass() const;
    void ApplyFixedRotation();
    // Places the Box2D body where code has moved the transform since the last step, if it did.
    void PlaceAtTransformIfMoved();
    void AdoptSubtreeColliders(Transform& t);
    bool HasBodyAbove() const;
    int Depth() const;

    // Authored values.
    RigidbodyType2D m_BodyType = RigidbodyType2D::Dynamic;
    bool m_Simulated = true;
    bool m_UseAutoMass = false;
    float m_Mass = 1.0f;
    float m_LinearDrag = 0.0f;
    float m_AngularDrag = 0.05f;
    float m_GravityScale = 1.0f;
    RigidbodyConstraints2D m_Constraints = RigidbodyConstraints2D::None;
    CollisionDetectionMode2D m_CollisionDetection = CollisionDetectionMode2D::Discrete;
    RigidbodySleepMode2D m_SleepingMode = RigidbodySleepMode2D::StartAwake;

    // Kept while there is no body (and carried over when it is built again).
    Vec2 m_Velocity{};
    float m_AngularVelocityDeg = 0.0f;

    // Runtime.
    b2Body* m_Body = nullptr;
    std::vector<Collider2D*> m_Colliders;
    uint32_t m_SyncedChange = 0; // transform change count after our last write or push
    int m_ListIndex = -1;
    bool m_Nested = false;
    int m_Depth = 0;
    bool m_WasAwake = false;
    bool m_MassDirty = false;
    bool m_HasMoveTarget = false;
    bool m_HasMoveRotation = false;
    Vec2 m_MoveTarget{};
    float m_MoveRotationDeg = 0.0f;
    Vec2 m_SavedVelocity{};     // velocity before a MovePosition step
    float m_SavedAngular = 0.0f;
    Vec2 m_FrozenPosition{};    // position held on frozen axes during a step
};

} // namespace eng
