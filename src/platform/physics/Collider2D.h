#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Reflection.h"
#include "platform/math/Rect.h"
#include "platform/physics/PhysicsTypes.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace eng {

class Rigidbody2D;

// Where a collider's own space lies in its body's space: shape points are scaled by the object's
// world scale, then rotated and moved. For colliders without a body the "body" is the world.
struct ShapePlacement {
    Vec2 position{};  // the collider object's origin in body space
    float rotation = 0.0f; // degrees, relative to the body
    Vec2 scale{1, 1}; // the collider object's world scale
    float cosR = 1.0f, sinR = 0.0f;

    static ShapePlacement Make(Vec2 position, float rotationDeg, Vec2 scale);
    Vec2 Apply(Vec2 local) const
    {
        Vec2 s{local.x * scale.x, local.y * scale.y};
        return {position.x + s.x * cosR - s.y * sinR, position.y + s.x * sinR + s.y * cosR};
    }
    bool NearlyEquals(const ShapePlacement& o) const;
};

// Base of every collider. A collider is a shape of the nearest body at or above its object (or of
// the world's static ground when there is none). Disabling the component removes its shapes;
// changing its size, offset or material, or moving its object relative to its body, rebuilds them
// (which ends and restarts its contacts).
class Collider2D : public Component {
    INKFROG_COMPONENT(Collider2D, Component)
public:
    static void Reflect(TypeBuilder<Collider2D>& t);

    ~Collider2D() override;

    bool isTrigger() const { return m_IsTrigger; }
    void SetTrigger(bool trigger);
    Vec2 offset() const { return m_Offset; }
    void SetOffset(Vec2 offset);
    float density() const { return m_Density; }
    void SetDensity(float density);
    float friction() const { return m_Friction; }
    void SetFriction(float friction);
    float bounciness() const { return m_Bounciness; }
    void SetBounciness(float bounciness);

    // The body this collider belongs to (null when it is part of the static ground).
    Rigidbody2D* attachedRigidbody() const { return m_Rigidbody; }
    // Has shapes in the physics world now.
    bool isAttached() const { return m_Attached; }
    int shapeCount() const { return int(m_Fixtures.size()); }
    // Order of enabling: queries list older colliders first.
    uint64_t serial() const { return m_Serial; }

    bool OverlapPoint(Vec2 worldPoint) const;
    // World-space bounding box of the shapes (empty at the object's position when it has none).
    Rect bounds() const;
    int OverlapCollider(const ContactFilter2D& filter, Collider2D* results[], int max) const;

protected:
    // Builds this collider's shapes in body space through AddShape().
    virtual void CreateShapes(const ShapePlacement& placement) = 0;
    void AddShape(const b2Shape& shape);
    // Adds a convex polygon of body-space points unless it is too small for Box2D (which would
    // otherwise replace it by a 2x2 box). `radius` rounds it; 0 keeps Box2D's thin skin.
    bool AddPolygon(const Vec2* points, int count, float radius = 0.0f);
    // Adds a circle in body space unless its radius is (nearly) zero.
    bool AddCircle(Vec2 center, float radius);
    // Call after changing anything that changes the shapes.
    void ShapeChanged();

    void OnEnable() override;
    void OnDisable() override;

    bool m_IsTrigger = false;
    Vec2 m_Offset{};
    float m_Density = 1.0f;
    float m_Friction = 0.4f;
    float m_Bounciness = 0.0f;

private:
    friend class Physics2D;
    friend class Rigidbody2D;
    friend class ContactTracker;

    // Attach/detach to the body that should carry the shapes now.
    Rigidbody2D* FindBody(bool& waitForBody) const;
    void Attach(Rigidbody2D* body);
    void Detach();
    void Reattach();
    void BuildFixtures();
    void DestroyFixtures();
    ShapePlacement ComputePlacement(const Rigidbody2D* body) const;
    void Rebuild();
    void UpdateFilter();
    bool WantsShapes() const;

    std::vector<b2Fixture*> m_Fixtures;
    Rigidbody2D* m_Rigidbody = nullptr;
    b2Body* m_Body = nullptr; // the b2Body holding the fixtures
    bool m_Attached = false;
    bool m_Registered = false;
    bool m_Pending = false;
    bool m_ShapeDirty = false;
    ShapePlacement m_Placement;
    uint32_t m_SeenChange = 0;
    int m_Layer = 0;
    int m_ListIndex = -1;
    uint64_t m_Serial = 0;
    uint32_t m_QueryStamp = 0;
    int m_QueryIndex = -1;
};

} // namespace eng
