/*
 * Turns typed values into flat float arrays and back, so MakeValueTween can wrap getters with
 * Store and setters with Load while records hold only floats.
 */
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vec.h"

namespace eng {

// How a tweenable value is packed into the float components a tween record works on.
template <class T>
struct TweenValueTraits;

template <>
struct TweenValueTraits<float> {
    // Passed to Allocate as the component count, so it must equal the number of floats Store
    // writes and Load reads.
    static constexpr int COMPONENTS = 1;
    static void Store(const float& v, float* out) { out[0] = v; }
    static float Load(const float* in) { return in[0]; }
};

template <>
struct TweenValueTraits<Vec2> {
    static constexpr int COMPONENTS = 2;
    static void Store(const Vec2& v, float* out) { out[0] = v.x; out[1] = v.y; }
    static Vec2 Load(const float* in) { return {in[0], in[1]}; }
};

template <>
struct TweenValueTraits<Vec3> {
    static constexpr int COMPONENTS = 3;
    static void Store(const Vec3& v, float* out) { out[0] = v.x; out[1] = v.y; out[2] = v.z; }
    // Must read the slots in the order Store fills them, or axes would swap.
    static Vec3 Load(const float* in) { return {in[0], in[1], in[2]}; }
};

template <>
struct TweenValueTraits<Color> {
    // Equals MAX_COMPONENTS, so a color fills the record's arrays completely; a wider type would
    // write past them.
    static constexpr int COMPONENTS = 4;
    static void Store(const Color& v, float* out) { out[0] = v.r; out[1] = v.g; out[2] = v.b; out[3] = v.a; }
    static Color Load(const float* in) { return {in[0], in[1], in[2], in[3]}; }
};

} // namespace eng
