#pragma once

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/math/Vec.h"

namespace eng::ui {

// A 2D affine map (rotation, scale, translation): x' = a x + c y + tx, y' = b x + d y + ty.
// UI elements chain these from their own units up to the canvas.
struct UIMatrix {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    static UIMatrix Translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    // Scale first, then rotate (degrees counter-clockwise), then move.
    static UIMatrix TRS(Vec2 t, float degrees, Vec2 s)
    {
        float r = degrees * Mathf::Deg2Rad;
        float cs = std::cos(r), sn = std::sin(r);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
    }

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // This map after `inner`: (this * inner)(p) = this(inner(p)).
    UIMatrix operator*(const UIMatrix& m) const
    {
        return {a * m.a + c * m.b, b * m.a + d * m.b, a * m.c + c * m.d, b * m.c + d * m.d, a * m.tx + c * m.ty + tx,
                b * m.tx + d * m.ty + ty};
    }
    float Determinant() const { return a * d - b * c; }
    // False when the map squashes everything onto a line (a zero scale): nothing can be hit then.
    bool Invert(UIMatrix& out) const
    {
        float det = Determinant();
        if (std::abs(det) < 1e-12f) return false;
        float inv = 1.0f / det;
        out.a = d * inv;
        out.b = -b * inv;
        out.c = -c * inv;
        out.d = a * inv;
        out.tx = -(out.a * tx + out.c * ty);
        out.ty = -(out.b * tx + out.d * ty);
        return true;
    }
    // Rotation in degrees (counter-clockwise) and the x/y scale lengths.
    float RotationDegrees() const { return std::atan2(b, a) * Mathf::Rad2Deg; }
    Vec2 ScaleLengths() const { return {std::sqrt(a * a + b * b), std::sqrt(c * c + d * d)}; }
};

} // namespace eng::ui
