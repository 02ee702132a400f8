#pragma once

#include <cstdint>

#include "platform/math/Vec.h"

namespace eng {

class Collider2D;
class GameObject;
class Rigidbody2D;

// Every layer (a layer mask with all 32 bits set).
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
// What rays and point queries look at unless told otherwise: every layer but "Ignore Raycast".
inline constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

enum class ForceMode2D { Force = 0, Impulse = 1 };

// Discrete: fast bodies may tunnel through thin moving bodies (never through static ones).
// Continuous: the body is swept against moving bodies too -- dearer, choose it per template.
enum class CollisionDetectionMode2D { Discrete = 0, Continuous = 1 };

enum class RigidbodySleepMode2D { NeverSleep = 0, StartAwake = 1, StartAsleep = 2 };

// Flags; combine with |.
enum class RigidbodyConstraints2D : int {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezeRotation = 4,
    FreezePosition = 3,
    FreezeAll = 7,
};
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b)
{
    return RigidbodyConstraints2D(int(a) | int(b));
}
constexpr RigidbodyConstraints2D operator&(RigidbodyConstraints2D a, RigidbodyConstraints2D b)
{
    return RigidbodyConstraints2D(int(a) & int(b));
}
constexpr bool HasFlag(RigidbodyConstraints2D set, RigidbodyConstraints2D flag) { return (int(set) & int(flag)) == int(flag); }

// What an overlap or ray query keeps. Only the layer mask and the trigger switch filter; the depth
// and normal-angle settings are kept for authored filters and do nothing.
struct ContactFilter2D {
    bool useTriggers = false; // false: trigger colliders are left out
    bool useLayerMask = false;
    uint32_t layerMask = kAllLayers;
    bool useDepth = false;
    float minDepth = 0.0f;
    float maxDepth = 0.0f;
    bool useNormalAngle = false;
    float minNormalAngle = 0.0f;
    float maxNormalAngle = 0.0f;

    static ContactFilter2D NoFilter()
    {
        ContactFilter2D f;
        f.useTriggers = true;
        return f;
    }
    ContactFilter2D& SetLayerMask(uint32_t mask)
    {
        layerMask = mask;
        useLayerMask = true;
        return *this;
    }
    ContactFilter2D& ClearLayerMask()
    {
        useLayerMask = false;
        return *this;
    }
    bool AcceptsLayer(int layer) const { return !useLayerMask || (layerMask & (1u << (layer & 31))) != 0; }
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr; // null for colliders without a body
    Vec2 point{};
    Vec2 normal{};
    float distance = 0.0f; // from the ray's origin
    float fraction = 0.0f; // of the ray's length

    explicit operator bool() const { return collider != nullptr; }
};

struct ContactPoint2D {
    Vec2 point{};
    Vec2 normal{};          // points from the other collider towards this one
    float separation = 0.0f; // negative when overlapping
};

// One touching pair of colliders as seen from one side. The names follow the usual engines:
// `collider`, `rigidbody` and `gameObject` are the OTHER side; `otherCollider` and
// `otherRigidbody` are the receiver's own. Valid only during the call.
struct Collision2D {
    Collider2D* collider = nullptr;       // the other collider (null on an Exit when it has been destroyed)
    Collider2D* otherCollider = nullptr;  // this side's collider
    Rigidbody2D* rigidbody = nullptr;     // the other collider's body (null when it has none)
    Rigidbody2D* otherRigidbody = nullptr; // this side's body
    GameObject* gameObject = nullptr;     // the other collider's object
    Vec2 relativeVelocity{};              // the other body's velocity minus this one's
    int contactCount = 0;                 // 0 on Exit
    ContactPoint2D contacts[2];
    Vec2 normal{};                        // shared normal of the contacts (from the other side towards this one)

    const ContactPoint2D& GetContact(int i) const { return contacts[i]; }
};

} // namespace eng
