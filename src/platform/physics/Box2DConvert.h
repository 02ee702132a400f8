#pragma once

// Conversions between the engine's types and Box2D's (engine angles are degrees, Box2D's radians).

#include <box2d/box2d.h>

#include "platform/math/Mathf.h"
#include "platform/math/Vec.h"

namespace eng {

class Collider2D;

// Every fixture we create carries its collider; Box2D only hands out user data through a
// non-const accessor, although reading it changes nothing.
inline Collider2D* ColliderOf(const b2Fixture* f)
{
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }
inline float ToRadians(float degrees) { return degrees * Mathf::Deg2Rad; }
inline float ToDegrees(float radians) { return radians * Mathf::Rad2Deg; }

} // namespace eng
