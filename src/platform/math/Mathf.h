/*
 * Scalar helpers for interpolation and for wrapping angles given in degrees.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace eng::Mathf {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;

constexpr float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends return 0 instead of dividing by zero.
constexpr float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
// Angle in [0, 360).
inline float Repeat360(float degrees)
{
    float r = std::fmod(degrees, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // A tiny negative remainder plus 360 can round to exactly 360, which must wrap to 0.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

// The shortest signed turn from `from` to `to`, in (-180, 180] degrees.
inline float DeltaAngle(float from, float to)
{
    float d = std::fmod(to - from, 360.0f);
    // From 350 to 10 the remainder is -340, which becomes a turn of 20.
    if (d > 180.0f) d -= 360.0f;
    else if (d <= -180.0f) d += 360.0f;
    return d;
}

} // namespace eng::Mathf
